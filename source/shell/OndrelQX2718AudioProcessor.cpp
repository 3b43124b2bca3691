#include "shell/OndrelQX2718AudioProcessor.h"

#include "shell/EditorFactory.h"
#include "shell/PresetFolder.h"
#include "shell/ProcessorParameter.h"
#include "shell/SignalChain.h"
#include "shell/Vst2Capabilities.h"

#include <cmath>

namespace
{
constexpr int switchPollIntervalMs = 10;
}

OndrelQX2718AudioProcessor::OndrelQX2718AudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      chain (std::make_unique<SignalChain> (parameterValues, inputLevel, clipIndicator))
{
    for (int k = 0; k < Parameters::count; ++k)
    {
        parameterValues[(size_t) k].store (Parameters::defaultOf (k), std::memory_order_relaxed);
        auto parameter = std::make_unique<ProcessorParameter> (*this, k);
        hostParameters[(size_t) k] = parameter.get();
        addParameter (parameter.release());
    }

    startTimer (switchPollIntervalMs);
}

OndrelQX2718AudioProcessor::~OndrelQX2718AudioProcessor()
{
    // Some hosts destroy the plug-in on their own thread while our message
    // thread may be applying a circuit switch or an oversampling change.
    // Holding the message-manager lock waits for a callback in progress and
    // keeps any new one from starting until every timer is off.
    const juce::MessageManagerLock lock;
    stopTimer();
    chain->stopCircuitTimers();
}

const juce::String OndrelQX2718AudioProcessor::getName() const { return PluginIdentity::name; }

bool OndrelQX2718AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (in != out)
        return false;

    if (in == juce::AudioChannelSet::mono())
        return ! hostKeepsNaturalBusWidth.load (std::memory_order_relaxed);

    return in == juce::AudioChannelSet::stereo();
}

void OndrelQX2718AudioProcessor::noteVst3HostName (const juce::String& hostName)
{
    const bool keepsWidth = hostName.containsIgnoreCase ("Ardour") || hostName.containsIgnoreCase ("Mixbus");
    hostKeepsNaturalBusWidth.store (keepsWidth, std::memory_order_relaxed);
}

juce::AudioProcessorEditor* OndrelQX2718AudioProcessor::createEditor()
{
    // A new user's preset menu starts with the factory set; an existing
    // preset folder is left exactly as it is.
    PresetFolder::installFactoryPresetsIfMissing();
    return createOndrelEditor (*this);
}

void OndrelQX2718AudioProcessor::setTablesInBackground (bool background) { chain->setTablesInBackground (background); }

ModuleModel& OndrelQX2718AudioProcessor::getModel (int circuitIndex) { return chain->getModel (circuitIndex); }
int OndrelQX2718AudioProcessor::getRampLength() const { return chain->getRampLength(); }
int OndrelQX2718AudioProcessor::getActiveModelIndex() const { return chain->getActiveModelIndex(); }
int OndrelQX2718AudioProcessor::getTargetModelIndex() const { return chain->getTargetModelIndex(); }
bool OndrelQX2718AudioProcessor::isCrossfading() const { return chain->isCrossfading(); }
int OndrelQX2718AudioProcessor::getOversamplingIndex() const { return chain->getOversamplingIndex(); }

//==============================================================================
void OndrelQX2718AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    offlineSwitchDelay = juce::jmax (1, (int) std::lround (0.001 * switchDelayMs * sampleRate));
    chain->prepare (sampleRate, samplesPerBlock);
    renderPosition.store (0, std::memory_order_relaxed);
    forwardRenderingMode();
    chain->reset();
    prepared = true;
}

void OndrelQX2718AudioProcessor::releaseResources()
{
    // Blocks that still arrive pass through untouched until the next prepareToPlay.
    chain->release();
}

//==============================================================================
void OndrelQX2718AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWholeBlock (buffer, false);
}

void OndrelQX2718AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processWholeBlock (buffer, true);
}

void OndrelQX2718AudioProcessor::processWholeBlock (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    const int numSamples = buffer.getNumSamples();
    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();

    if (! prepared || chain->getCapacity() == 0 || buffer.getNumChannels() == 0 || numInputs == 0)
        return;

    forwardRenderingMode();

    const bool stereoInput = numInputs >= 2 && buffer.getNumChannels() >= 2;
    float* left = buffer.getWritePointer (0);
    float* right = stereoInput ? buffer.getWritePointer (1) : nullptr;
    const bool copyMonoToOutputs = numInputs == 1 && numOutputs > 1;

    // The host's bypass acts like the master switch without touching it.
    const bool on = parameterValues[Parameters::onBypass].load (std::memory_order_relaxed) > 0.0f && ! hostBypassed;
    chain->setEffectOn (on);

    if (! on)
    {
        if (chain->isFullyDry())
        {
            chain->clearMeters();

            if (copyMonoToOutputs)
                for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
                    buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);

            if (modelsRenderOffline)
                for (int offset = 0; offset < numSamples;)
                    offset += runDueOfflineSwitch (numSamples - offset);
            else
                renderPosition.fetch_add (numSamples, std::memory_order_relaxed);

            return;
        }

        chain->decayMeter (numSamples);
    }

    // The guard comes after the fully dry return, which passes the host's
    // audio on untouched.
    sanitiseInput (buffer, juce::jmin (numInputs, buffer.getNumChannels()), numSamples);

    // Blocks longer than the work buffers run as consecutive chunks that
    // fit; while rendering offline a chunk also ends where the switch is due.
    for (int offset = 0; offset < numSamples;)
    {
        int chunk = juce::jmin (chain->getCapacity(), numSamples - offset);

        if (modelsRenderOffline)
            chunk = runDueOfflineSwitch (chunk);

        chain->processChunk (left + offset, right != nullptr ? right + offset : nullptr, chunk, stereoInput);

        if (! modelsRenderOffline)
            renderPosition.fetch_add (chunk, std::memory_order_relaxed);

        offset += chunk;
    }

    if (copyMonoToOutputs && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

void OndrelQX2718AudioProcessor::forwardRenderingMode()
{
    const bool offline = isNonRealtime();

    if (offline == modelsRenderOffline)
        return;

    modelsRenderOffline = offline;
    chain->setOfflineRendering (offline);
}

int OndrelQX2718AudioProcessor::runDueOfflineSwitch (int maxSamples)
{
    // Offline, the switch runs on the rendering thread at a fixed number of
    // samples after the last change, so every render places it on the same
    // sample. Returns how many samples may run before the next look, and
    // advances the position by that many.
    const auto now = (std::uint32_t) renderPosition.load (std::memory_order_relaxed);
    trySwitch (SwitchRequest::Clock::samples, now);

    const auto wait = switchRequest.timeUntilDue (SwitchRequest::Clock::samples, now);
    const int chunk = wait > 0 && wait < maxSamples ? (int) wait : maxSamples;
    renderPosition.fetch_add (chunk, std::memory_order_relaxed);
    return chunk;
}

void OndrelQX2718AudioProcessor::sanitiseInput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // A non-finite sample would stay in every recursive filter for good, and
    // an absurd level would ring in them long after the input is sane again:
    // the first becomes silence, the second is held at the entry limit.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            samples[i] = std::isfinite (x) ? juce::jlimit (-inputLimit, inputLimit, x) : 0.0f;
        }
    }
}

//==============================================================================
void OndrelQX2718AudioProcessor::timerCallback()
{
    announceParametersIfRequested();

    // While the host renders offline the rendering thread runs the switch.
    if (! isNonRealtime())
        trySwitch (SwitchRequest::Clock::milliseconds, juce::Time::getMillisecondCounter());
}

bool OndrelQX2718AudioProcessor::trySwitch (SwitchRequest::Clock clock, std::uint32_t now)
{
    const auto due = switchRequest.findDue (clock, now);

    if (! due.has_value() || switchRunning.exchange (true, std::memory_order_acquire))
        return false;

    // A change stamped since the request was found due keeps it pending:
    // the switch then waits for that change's own delay.
    const bool taken = switchRequest.take (*due);

    if (taken)
        applySwitch();

    switchRunning.store (false, std::memory_order_release);
    return taken;
}

void OndrelQX2718AudioProcessor::announceParametersIfRequested()
{
    if (! announceRequested.exchange (false, std::memory_order_acq_rel))
        return;

    // Only the LV2 client needs it; the VST3 wrapper would take a
    // notification for an edit by the user.
    if (wrapperType != wrapperType_LV2)
        return;

    for (int k = 0; k < Parameters::count; ++k)
        hostParameters[(size_t) k]->sendValueChangedMessageToListeners (getParameter (k));
}

void OndrelQX2718AudioProcessor::applySwitch()
{
    prepareSwitch();
    publishSwitch();
}

void OndrelQX2718AudioProcessor::publishSwitch()
{
    chain->publishSwitch (publication);
    publication = SignalChain::noRequest;
}

void OndrelQX2718AudioProcessor::prepareSwitch()
{
    publication = SignalChain::noRequest;

    if (! prepared)
        return;

    const int circuit = Parameters::circuitIndexOf (parameterValues[Parameters::fuzzType].load (std::memory_order_relaxed));
    const int factorIndex = Parameters::oversamplingIndexOf (parameterValues[Parameters::oversampling].load (std::memory_order_relaxed));
    publication = chain->prepareSwitch (circuit, factorIndex);
}

//==============================================================================
float OndrelQX2718AudioProcessor::getParameter (int index)
{
    if (! Parameters::isValidIndex (index))
        return 0.0f;

    const auto& record = currentRecord();
    return record.value (record.channel(), index);
}

void OndrelQX2718AudioProcessor::setParameter (int index, float value)
{
    if (! Parameters::isValidIndex (index))
        return;

    const float v = Parameters::sanitise (value);
    auto& record = currentRecord();
    record.setValue (record.channel(), index, v);
    parameterValues[(size_t) index].store (v, std::memory_order_relaxed);
    parametersChanged.store (true, std::memory_order_relaxed);

    if (index == Parameters::fuzzType || index == Parameters::oversampling)
        switchRequest.stamp (juce::Time::getMillisecondCounter() + (juce::uint32) switchDelayMs,
                             (std::uint32_t) (renderPosition.load (std::memory_order_relaxed) + offlineSwitchDelay));
}

void OndrelQX2718AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (Parameters::isValidIndex (index))
        hostParameters[(size_t) index]->setValueNotifyingHost (Parameters::sanitise (value));
}

const juce::String OndrelQX2718AudioProcessor::getParameterName (int index) { return Parameters::idOf (index); }

const juce::String OndrelQX2718AudioProcessor::getParameterText (int index)
{
    return Parameters::isValidIndex (index) ? Parameters::textOf (index, getLiveValue (index)) : juce::String();
}

float OndrelQX2718AudioProcessor::getParameterDefaultValue (int index) { return Parameters::defaultOf (index); }

float OndrelQX2718AudioProcessor::getLiveValue (int index) const
{
    return Parameters::isValidIndex (index) ? parameterValues[(size_t) index].load (std::memory_order_relaxed) : 0.0f;
}

ProgramRecord& OndrelQX2718AudioProcessor::currentRecord()
{
    return programs[(size_t) currentProgram.load (std::memory_order_relaxed)];
}

const ProgramRecord& OndrelQX2718AudioProcessor::currentRecord() const
{
    return programs[(size_t) currentProgram.load (std::memory_order_relaxed)];
}

void OndrelQX2718AudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= PluginIdentity::numPrograms)
        return;

    currentProgram.store (index, std::memory_order_relaxed);
    const auto& record = programs[(size_t) index];

    for (int k = 0; k < Parameters::count; ++k)
        setParameterNotifyingHost (k, record.value (record.channel(), k));

    parametersChanged.store (true, std::memory_order_relaxed);
    channelChanged.store (true, std::memory_order_relaxed);
    presetChanged.store (true, std::memory_order_relaxed);
    announceRequested.store (true, std::memory_order_release);
}

juce::pointer_sized_int OndrelQX2718AudioProcessor::handleVstPluginCanDo (juce::int32, juce::pointer_sized_int, void* ptr, float)
{
    return vst2CanDo (static_cast<const char*> (ptr));
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // A host's UI must not freeze while tables are made.
    auto* processor = new OndrelQX2718AudioProcessor();
    processor->setTablesInBackground (true);
    return processor;
}

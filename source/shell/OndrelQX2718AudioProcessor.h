#pragma once

#include "shell/ParameterTable.h"
#include "shell/PluginIdentity.h"
#include "shell/PresetLoadStatus.h"
#include "shell/ProgramRecord.h"
#include "shell/SwitchRequest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class ModuleModel;
class ProcessorParameter;
class SignalChain;

/** The object the host talks to: eight parameters, twelve programs with A/B
    channels, their state, and the scheduling of circuit and oversampling
    switches. The audio itself runs through the SignalChain it owns.

    Threads: processBlock runs on the audio thread; the switch timer, state,
    presets and the editor on the message thread. Everything either side
    writes and the other reads is an atomic. */
class OndrelQX2718AudioProcessor : public juce::AudioProcessor,
                                   public juce::VSTCallbackHandler,
                                   public juce::VST3ClientExtensions,
                                   private juce::Timer
{
public:
    OndrelQX2718AudioProcessor();
    ~OndrelQX2718AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: fades to the dry input over one ramp like the
        master switch (and back when the host engages again, with the circuits
        starting from a clean state). onBypass is not touched. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool silenceInProducesSilenceOut() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    //==============================================================================
    // Index-based parameter access (the contract between host, editor, state and presets).
    static constexpr int numParameters = Parameters::count;

    /** The value of the current program's active channel; 0 outside 0 ... 7. */
    float getParameter (int index) override;

    /** Stores a value (clamped to 0 ... 1) in the active channel and the live
        set; a change of fuzzType or oversampling arms the 50 ms switch timer.
        Any thread. */
    void setParameter (int index, float value) override;

    /** setParameter, then tells the host (through the parameter object). */
    void setParameterNotifyingHost (int index, float value);

    // Change gestures (ProcessorGestures.cpp): a host records what arrives
    // between a begin and an end as one touch of the control (Touch and Latch
    // automation, VST3's beginEdit / endEdit). Message thread.
    void beginParameterGesture (int index);
    void endParameterGesture (int index);

    /** setParameterNotifyingHost inside one begin/end pair when the value
        differs from previous (what the host saw until now); a value that is
        already there is re-sent without a gesture. */
    void setParameterInGesture (int index, float value, float previous);

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    const juce::String getParameterName (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;

    /** The live value that the audio path uses. */
    float getLiveValue (int index) const;

    //==============================================================================
    int getNumPrograms() override { return PluginIdentity::numPrograms; }
    int getCurrentProgram() override { return currentProgram.load (std::memory_order_relaxed); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    //==============================================================================
    // Host state and the A/B channels.
    enum class DocumentForm
    {
        fullState,
        currentProgram,
        preset
    };

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    juce::String getPresetPath() const;
    juce::String getChannelPresetPath (int channel) const;
    void setPresetPath (const juce::String& path);
    void selectChannel (int channel);
    void copyChannel (int destination, int source);
    int getActiveChannel() const;
    std::unique_ptr<juce::XmlElement> createDocument (DocumentForm form) const;

    /** Applies a preset document to the live parameters: 0 not a preset,
        1 applied, 2 another product's, 4 applied but from a newer version. */
    PresetLoadStatus applyPresetDocument (std::unique_ptr<juce::XmlElement> document);
    bool presetDiffersFromCurrent (std::unique_ptr<juce::XmlElement> document);

    /** The user's preset folder (documents folder + Tevari/Presets/OndrelQX2718). */
    static juce::File getPresetFolder();

    //==============================================================================
    // Read by the editor. The refresh flags are raised by whoever changes
    // what they stand for and taken (exchanged to false) by the editor's timer.
    std::atomic<float> inputLevel { 0.0f };        // audio thread writes, editor reads
    std::atomic<float> clipIndicator { 0.0f };     // audio thread writes, editor reads
    std::atomic<bool> presetChanged { false };     // program changes and the editor's own preset actions raise, editor takes
    std::atomic<bool> parametersChanged { false }; // setParameter (any thread) and the editor raise, editor takes
    std::atomic<bool> channelChanged { false };    // program changes and the editor raise, editor takes

    //==============================================================================
    // Inspection for tests and tools.
    bool isPrepared() const { return prepared; }
    int getRampLength() const;
    int getActiveModelIndex() const;
    int getTargetModelIndex() const;
    bool isCrossfading() const;
    int getOversamplingIndex() const;
    ModuleModel& getModel (int circuitIndex);
    bool isSwitchPending() const { return switchRequest.isPending(); }

    /** Whether the circuits' diode tables, when not made yet, are made in
        the background while the circuit waiting for them stays muted (what
        a real-time host gets), or waited for by prepareToPlay and the switch
        (the default: tools, tests and benchmarks). Offline rendering always
        waits. Message thread, before prepareToPlay. */
    void setTablesInBackground (bool background);

    /** Runs the circuit and oversampling switch now, as the timer would. Message thread. */
    void applySwitch();

    /** applySwitch in its two halves: prepare the incoming circuit, then
        hand it to the audio thread. Tests run blocks in between. */
    void prepareSwitch();
    void publishSwitch();

    /** How long after the last fuzzType / oversampling change the switch runs. */
    static constexpr int switchDelayMs = 50;

    /** The same delay in samples, used while the host renders offline. */
    int getOfflineSwitchDelay() const { return offlineSwitchDelay; }

    //==============================================================================
    juce::pointer_sized_int handleVstPluginCanDo (juce::int32 index, juce::pointer_sized_int value, void* ptr, float opt) override;
    /** VST3 only: the wrapper hands over the host's context; we read its name. */
    void setIHostApplication (Steinberg::FUnknown* host) override;

    /** Takes note of the VST3 host's name. Ardour and Mixbus (before 9.0)
        pass every bus at the width it had when the plug-in was loaded,
        whatever arrangement they set later, and JUCE's wrapper silences a
        block whose width differs from the layout: with them the plug-in
        keeps its stereo layout even on a mono track. Message thread. */
    void noteVst3HostName (const juce::String& hostName);

    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32, juce::pointer_sized_int, void*, float) override { return 0; }

    /** Input samples beyond this level (+36 dB over full scale) are held at
        it; no real signal comes near it, and the filters recover from it
        within a block. */
    static constexpr float inputLimit = 64.0f;

private:
    void timerCallback() override;
    void processWholeBlock (juce::AudioBuffer<float>& buffer, bool hostBypassed);
    int runDueOfflineSwitch (int maxSamples);
    bool trySwitch (SwitchRequest::Clock clock, std::uint32_t now);
    void forwardRenderingMode();
    void announceParametersIfRequested();
    void sanitiseInput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    ProgramRecord& currentRecord();
    const ProgramRecord& currentRecord() const;

    //==============================================================================
    std::array<ProcessorParameter*, Parameters::count> hostParameters {};
    std::atomic<bool> hostKeepsNaturalBusWidth { false }; // message thread writes, layout checks read

    std::array<ProgramRecord, PluginIdentity::numPrograms> programs;
    std::atomic<int> currentProgram { 0 };                                // host or editor (message thread) writes, any thread reads
    std::array<std::atomic<float>, Parameters::count> parameterValues {}; // any thread writes, audio thread reads

    // The audio path; made in the constructor, so never null.
    std::unique_ptr<SignalChain> chain;
    bool prepared = false;

    // fuzzType / oversampling changes arm the switch without touching the
    // timer (whose lock must stay off the audio thread): any thread stamps a
    // request; the message-thread timer takes it in real time, the
    // rendering thread while the host renders offline.
    SwitchRequest switchRequest;
    std::atomic<bool> switchRunning { false }; // whichever thread runs the switch holds it
    int publication = -1;                      // prepareSwitch writes, publishSwitch reads (switching thread); -1 for none

    // Samples rendered since preparation: audio thread writes, setParameter
    // reads to stamp offline deadlines.
    std::atomic<std::int64_t> renderPosition { 0 };
    int offlineSwitchDelay = 2205;    // written in prepareToPlay
    bool modelsRenderOffline = false; // audio thread

    // The LV2 host learns parameter values only from change notifications:
    // after construction, a program change or a state restore, the timer
    // (message thread) announces all of them. Any thread raises it.
    std::atomic<bool> announceRequested { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelQX2718AudioProcessor)
};

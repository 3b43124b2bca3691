/*
 * Runs the per-chunk audio path: input gain and peak metering, five selectable fuzz circuits with
 * a crossfade when the circuit changes, and a dry/wet mix whose dry signal passes an alignment
 * stage that follows the oversampling choice. prepare sizes the scratch buffers and ramps, and
 * reset settles every ramp and circuit at the live values. processChunk runs the stages in a fixed
 * order. Circuit and oversampling changes come from another thread: prepareSwitch resets the
 * chosen circuit and returns a request, and publishSwitch hands it over through atomics for
 * takeCrossfadeRequest to take up at the next chunk.
 */
#include "shell/SignalChain.h"

#include "dsp/RateClass.h"

#include <cmath>

namespace
{
// Scratch buffers never hold fewer than this many samples; a chunk's numSamples must not exceed
// bufferCapacity.
constexpr int minimumBufferCapacity = 16384;
// A meter level that decays below this snaps to zero.
constexpr float meterFloor = 2e-8f;
} // namespace

SignalChain::SignalChain (const LiveValues& values, std::atomic<float>& level, std::atomic<float>& clip)
    : liveValues (values),
      inputLevel (level),
      clipIndicator (clip),
      models { &bigFuzz, &sustainerFuzz, &transFuzz, &vintageFuzz, &zeppFuzz }
{
}

ModuleModel& SignalChain::getModel (int circuitIndex)
{
    // Indices out of range clamp to the first or last circuit.
    return *models[(size_t) juce::jlimit (0, Parameters::numCircuits - 1, circuitIndex)];
}

void SignalChain::stopCircuitTimers()
{
    for (juce::Timer* timer : std::initializer_list<juce::Timer*> { &bigFuzz, &sustainerFuzz, &transFuzz, &vintageFuzz, &zeppFuzz })
        timer->stopTimer();
}

//==============================================================================
void SignalChain::prepare (double sampleRate, int samplesPerBlock)
{
    const auto rate = (float) sampleRate;

    // All three ramps share one rate-dependent length, while the circuit crossfade steps 1 / (2 x
    // rampLength) per sample and so lasts twice as long; a rampLength of 512 gives a step of
    // 1/1024.
    rampLength = RateClass::rampLength (rate);
    wetAmount.setLength (rampLength);
    inputGain.setLength (rampLength);
    alignmentFade.setLength (rampLength);
    crossfadeStep = 1.0f / (float) (2 * rampLength);

    // The capacity is the larger of the announced block and 16384.
    bufferCapacity = samplesPerBlock > minimumBufferCapacity ? samplesPerBlock : minimumBufferCapacity;
    for (auto* buffer : { &dryInputLeft, &dryInputRight, &newModelLeft, &newModelRight, &outgoingDryLeft, &outgoingDryRight })
        buffer->assign ((size_t) bufferCapacity, 0.0f);

    // The clip light stays lit for five seconds' worth of announced blocks; a
    // host that announces no block size counts as announcing single samples.
    const int announcedBlock = juce::jmax (1, samplesPerBlock);
    meterLevel = 0.0f;
    inputLevel.store (0.0f, std::memory_order_relaxed);
    // The per-sample decay is exp(-1000 / (200 x rate)) = exp(-5 / rate). At 48000 Hz that is
    // about 0.999896, so the level falls by a factor e in rate / 5 samples, which is 0.2 s.
    meterDecay = std::exp ((float) (-1000 / (float) (200 * rate)));
    clipHold = 1.0f;
    clipIndicator.store (0.0f, std::memory_order_relaxed);
    // clipHoldStep is added once per chunk, so the hold lasts 5 x rate / block chunks, for example
    // 468.75 at 48000 Hz with 512-sample blocks. A rate below the block size uses 5 x rate
    // instead.
    const float clipBlocks = rate >= (float) announcedBlock ? (float) ((float) (5 * rate) / (float) announcedBlock)
                                                            : 5 * rate;
    clipHoldStep = 1.0f / clipBlocks;

    // The circuits take the rate and the block size in reset.
    preparedRate = rate;

    dryAlignment.setSampleRate (rate);
    outgoingAlignment.setSampleRate (rate);
}

void SignalChain::release()
{
    // After release the buffers hold no memory, so prepare must run again before any further
    // chunk.
    bufferCapacity = 0;

    for (auto* buffer : { &dryInputLeft, &dryInputRight, &newModelLeft, &newModelRight, &outgoingDryLeft, &outgoingDryRight })
    {
        buffer->clear();
        buffer->shrink_to_fit();
    }
}

void SignalChain::setOfflineRendering (bool offline)
{
    for (auto* model : models)
        model->setOfflineRendering (offline);
}

void SignalChain::setTablesInBackground (bool background)
{
    for (auto* model : models)
        model->setTablesInBackground (background);
}

void SignalChain::reset()
{
    meterLevel = 0.0f;
    inputLevel.store (0.0f, std::memory_order_relaxed);
    clipHold = 1.0f;
    // reset reads the live values, so the effect state, gains and circuit start where the
    // parameters are, with no ramp running.
    effectOn = live (Parameters::onBypass) > 0.0f;

    inputGain.settleAt (2.0f * live (Parameters::inputVol));

    const int circuit = Parameters::circuitIndexOf (live (Parameters::fuzzType));
    // All circuit indices agree and no request or crossfade is pending, so prepareSwitch starts
    // from a settled state.
    activeModel.store (circuit, std::memory_order_release);
    targetModel.store (circuit, std::memory_order_release);
    incomingModel.store (circuit, std::memory_order_relaxed);
    crossfadeRequest.store (noRequest, std::memory_order_release);
    outgoingModelGain.settleAt (1.0f);
    modelCrossfade.store (false, std::memory_order_release);

    // The sent values record what the circuits were last given; forwardKnobs compares against
    // them.
    sentFuzz = live (Parameters::fuzz);
    sentTone = live (Parameters::tone);
    sentLevel = live (Parameters::level);
    const int factorIndex = Parameters::oversamplingIndexOf (live (Parameters::oversampling));

    oversamplingIndex.store (factorIndex, std::memory_order_relaxed);
    alignmentPending.store (false, std::memory_order_relaxed);
    alignmentFade.settleAt (1.0f);
    dryAlignment.clearState();
    // The dry alignment starts cleared, at the current oversampling choice.
    dryAlignment.requestedIndex = factorIndex;
    dryAlignment.updateCoefficients();

    // The circuit that plays first asks for its tables first.
    const CircuitModel::Preparation preparation { preparedRate, bufferCapacity, sentFuzz, sentTone, sentLevel, factorIndex };
    models[(size_t) circuit]->prepare (preparation);

    for (auto* model : models)
        if (model != models[(size_t) circuit])
            model->prepare (preparation);

    // Wet starts at the dry/wet value when the effect is on, and at 0 when bypassed.
    wetAmount.settleAt (effectOn ? live (Parameters::dryWet) : 0.0f);
}

//==============================================================================
void SignalChain::setEffectOn (bool on)
{
    // Only a change counts. Turning the effect on clears every circuit's state first; turning it
    // off only flips the flag, and runMix then ramps the wet amount to 0.
    if (on == effectOn)
        return;

    if (on)
        for (auto* model : models)
            model->clearState();

    effectOn = on;
}

bool SignalChain::isFullyDry() const noexcept
{
    // True only once the effect is bypassed and the wet ramp has reached its floor.
    return ! effectOn && wetAmount.getValue() <= wetAmount.floor;
}

void SignalChain::clearMeters()
{
    meterLevel = 0.0f;
    inputLevel.store (0.0f, std::memory_order_relaxed);
    clipHold = 1.0f;
    clipIndicator.store (0.0f, std::memory_order_relaxed);
}

void SignalChain::decayMeter (int numSamples)
{
    // Applies the same per-sample decay that runInputGainAndMeter uses, for samples that are not
    // metered.
    for (int i = 0; i < numSamples; ++i)
    {
        meterLevel *= meterDecay;
        if (meterLevel < meterFloor)
            meterLevel = 0.0f;
    }

    inputLevel.store (meterLevel, std::memory_order_relaxed);
}

//==============================================================================
void SignalChain::processChunk (float* left, float* right, int numSamples, bool stereoInput)
{
    // Input volume 0 ... 1 maps to a gain of 0 ... 2; a new target restarts the ramp.
    const float gainTarget = 2.0f * live (Parameters::inputVol);

    if (gainTarget != inputGain.getTarget())
        inputGain.rampTo (gainTarget);

    // The dry copy is taken before the input gain, so the dry path skips the gain; mono input
    // fills the right dry buffer from the left.
    std::copy (left, left + numSamples, dryInputLeft.data());
    const float* dryRightSource = stereoInput ? right : left;
    std::copy (dryRightSource, dryRightSource + numSamples, dryInputRight.data());

    // Requests are taken before knobs are forwarded, so a circuit that has just become incoming
    // gets the knob values. The alignment change is taken before the mix uses it.
    runInputGainAndMeter (left, right, numSamples, stereoInput);
    takeCrossfadeRequest();
    forwardKnobs();
    takeAlignmentChange();
    runCircuits (left, right, numSamples, stereoInput);
    runMix (left, right, numSamples, stereoInput);
}

void SignalChain::runInputGainAndMeter (float* left, float* right, int numSamples, bool stereoInput)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = inputGain.advance();

        left[i] *= gain;
        float peak = std::abs (left[i]);

        if (stereoInput)
        {
            right[i] *= gain;
            peak = juce::jmax (peak, std::abs (right[i]));
        }

        // Peaks are capped at 1, so reaching full scale is what sets the clip hold below.
        peak = juce::jmin (peak, 1.0f);

        // The meter rises at once to a new peak and otherwise decays exponentially.
        if (peak > meterLevel)
        {
            meterLevel = peak;
        }
        else
        {
            meterLevel *= meterDecay;
            if (meterLevel < meterFloor)
                meterLevel = 0.0f;
        }

        // A level of 1 restarts the hold at 0.
        if (meterLevel >= 1.0f)
            clipHold = 0.0f;
    }

    inputLevel.store (meterLevel, std::memory_order_relaxed);

    // The hold climbs one step per chunk back to 1, and the light shows while it is below 1.
    if (clipHold < 1.0f)
    {
        clipHold += clipHoldStep;
        clipIndicator.store (1.0f, std::memory_order_relaxed);
    }
    else
    {
        clipIndicator.store (0.0f, std::memory_order_relaxed);
    }
}

void SignalChain::takeCrossfadeRequest()
{
    // exchange takes each request at most once, even if several were published in between.
    const int request = crossfadeRequest.exchange (noRequest, std::memory_order_acq_rel);

    if (request == noRequest)
        return;

    if (request == activeModel.load (std::memory_order_relaxed))
    {
        // Back to the circuit still playing: end the crossfade and keep it,
        // with the knob values that went to the incoming one meanwhile.
        models[(size_t) request]->applyChangedKnobs();
        modelCrossfade.store (false, std::memory_order_release);
        return;
    }

    // A knob moved while the switching thread was restarting this circuit
    // reached it only as a stored value: bring its stages up to date now.
    models[(size_t) request]->applyChangedKnobs();

    incomingModel.store (request, std::memory_order_relaxed);
    // From here the playing circuit's output is scaled by a gain falling from 1 by crossfadeStep
    // per sample, and the incoming circuit's output is added to it unscaled.
    outgoingModelGain.startFrom (1.0f, -crossfadeStep);
    modelCrossfade.store (true, std::memory_order_release);
}

void SignalChain::forwardKnobs()
{
    // Knob changes go to the circuit that is to be heard: the incoming one during a crossfade.
    const int target = modelCrossfade.load (std::memory_order_relaxed) ? incomingModel.load (std::memory_order_relaxed)
                                                                       : activeModel.load (std::memory_order_relaxed);

    auto forward = [&] (int parameterIndex, int modelIndex, float& sent)
    {
        const float value = live (parameterIndex);

        if (value == sent)
            return;

        // Every circuit stores the new value, but only the target is asked to apply it at once.
        for (auto* model : models)
            model->setParameter (modelIndex, value);

        models[(size_t) target]->applyParameter (modelIndex);
        sent = value;
    };

    // Circuit parameter slots 1, 2 and 3 take fuzz, tone and level; prepareSwitch uses slot 4 for
    // oversampling.
    forward (Parameters::fuzz, 1, sentFuzz);
    forward (Parameters::tone, 2, sentTone);
    forward (Parameters::level, 3, sentLevel);
}

void SignalChain::takeAlignmentChange()
{
    if (! alignmentPending.exchange (false, std::memory_order_acquire))
        return;

    // The old alignment keeps running for a ramp beside the new one, which
    // starts from clear histories: the dry path crossfades from one delay to
    // the other instead of jumping.
    outgoingAlignment = dryAlignment;
    alignmentFade.startFrom (0.0f, 0.0f);
    dryAlignment.clearState();
    dryAlignment.requestedIndex = oversamplingIndex.load (std::memory_order_relaxed);
    dryAlignment.updateCoefficients();
}

void SignalChain::runCircuits (float* left, float* right, int numSamples, bool stereoInput)
{
    // The crossfade flag and the incoming index are read once per chunk.
    const bool crossfading = modelCrossfade.load (std::memory_order_relaxed);
    const int target = incomingModel.load (std::memory_order_relaxed);

    if (crossfading)
    {
        // The incoming circuit needs its own copy of the gained input, taken before the playing
        // circuit overwrites left and right in place.
        std::copy (left, left + numSamples, newModelLeft.data());
        if (stereoInput)
            std::copy (right, right + numSamples, newModelRight.data());
    }

    auto& playing = *models[(size_t) activeModel.load (std::memory_order_relaxed)];

    if (stereoInput)
        playing.processStereo (left, right, numSamples);
    else
        playing.processMono (left, numSamples);

    if (! crossfading)
        return;

    auto& incoming = *models[(size_t) target];

    if (stereoInput)
        incoming.processStereo (newModelLeft.data(), newModelRight.data(), numSamples);
    else
        incoming.processMono (newModelLeft.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // Once the gain stops running, the rest of the chunk keeps its final value.
        if (outgoingModelGain.isRunning())
        {
            outgoingModelGain.advance();

            // The new circuit becomes the playing one before the crossfade
            // is seen to end, so the switching thread never finds a circuit
            // in use that is neither playing nor fading in.
            if (! outgoingModelGain.isRunning())
            {
                activeModel.store (target, std::memory_order_release);
                modelCrossfade.store (false, std::memory_order_release);
            }
        }

        const float outgoing = outgoingModelGain.getValue();
        left[i] = outgoing * left[i] + newModelLeft[(size_t) i];

        if (stereoInput)
            right[i] = outgoing * right[i] + newModelRight[(size_t) i];
    }
}

void SignalChain::runMix (float* left, float* right, int numSamples, bool stereoInput)
{
    const float mixTarget = effectOn ? live (Parameters::dryWet) : 0.0f;

    if (mixTarget != wetAmount.getTarget())
        wetAmount.rampTo (mixTarget);

    // The alignment runs over the dry buffers before the mix reads them.
    runDryAlignment (numSamples, stereoInput);

    for (int i = 0; i < numSamples; ++i)
    {
        const float wet = wetAmount.advance();

        // The mix is linear: a wet amount of 0.25 gives 75% dry plus 25% processed.
        left[i] = dryInputLeft[(size_t) i] * (1.0f - wet) + wet * left[i];

        if (stereoInput)
            right[i] = dryInputRight[(size_t) i] * (1.0f - wet) + wet * right[i];
    }
}

void SignalChain::runDryAlignment (int numSamples, bool stereoInput)
{
    const bool fading = alignmentFade.isRunning();

    if (fading)
    {
        // The outgoing alignment needs its own copy of the dry input, because both stages process
        // in place.
        std::copy (dryInputLeft.begin(), dryInputLeft.begin() + numSamples, outgoingDryLeft.begin());
        std::copy (dryInputRight.begin(), dryInputRight.begin() + numSamples, outgoingDryRight.begin());
    }

    if (stereoInput)
        dryAlignment.processStereo (dryInputLeft.data(), dryInputRight.data(), numSamples);
    else
        dryAlignment.processMono (dryInputLeft.data(), numSamples);

    if (! fading)
        return;

    if (stereoInput)
        outgoingAlignment.processStereo (outgoingDryLeft.data(), outgoingDryRight.data(), numSamples);
    else
        outgoingAlignment.processMono (outgoingDryLeft.data(), numSamples);

    // Only the samples the fade covers are blended; after the fade ends, the rest keep the new
    // alignment's output.
    for (int i = 0; i < numSamples && alignmentFade.isRunning(); ++i)
    {
        const float incoming = alignmentFade.advance();
        const float outgoing = 1.0f - incoming;
        dryInputLeft[(size_t) i] = outgoingDryLeft[(size_t) i] * outgoing + dryInputLeft[(size_t) i] * incoming;
        dryInputRight[(size_t) i] = outgoingDryRight[(size_t) i] * outgoing + dryInputRight[(size_t) i] * incoming;
    }
}

//==============================================================================
int SignalChain::prepareSwitch (int circuit, int factorIndex)
{
    // The circuits the audio thread may be running: the one fading in (read
    // first, see runCircuits) and the playing one.
    const bool crossfading = modelCrossfade.load (std::memory_order_acquire);
    const int fadingIn = incomingModel.load (std::memory_order_relaxed);
    const int playing = activeModel.load (std::memory_order_acquire);
    bool changed = false;
    bool alreadyRunning = false;

    // Only a change of target acts here; asking again for the current target resets nothing.
    if (circuit != targetModel.load (std::memory_order_relaxed))
    {
        targetModel.store (circuit, std::memory_order_release);

        // A circuit in use is never reset: a change back to the playing one
        // during a crossfade just ends the crossfade, and a change to one
        // still fading in (its block not yet taken up the newer request)
        // fades it in again from where it is.
        if (circuit == playing || (crossfading && circuit == fadingIn))
        {
            alreadyRunning = true;
        }
        else
        {
            // A circuit not in use is reset here, on the switching thread, before the audio thread
            // is told about it.
            models[(size_t) circuit]->reset();
            changed = true;
        }
    }

    // A circuit that was just reset also gets the oversampling slot; otherwise only a changed
    // factor triggers this. Factor indices 0 ... 3 are sent as 0, 1/3, 2/3 and 1.
    if (factorIndex != oversamplingIndex.load (std::memory_order_relaxed) || changed)
    {
        for (auto* model : models)
            model->setParameter (4, (float) factorIndex / 3.0f);

        // Without a reset, the target circuit applies the new value now; a reset circuit is
        // restarted below instead.
        if (! changed)
            models[(size_t) targetModel.load (std::memory_order_relaxed)]->applyParameter (4);

        // takeAlignmentChange picks this flag up at the next chunk.
        alignmentPending.store (true, std::memory_order_release);
        oversamplingIndex.store (factorIndex, std::memory_order_relaxed);
    }

    if (changed)
        models[(size_t) circuit]->restart();

    // Returns the circuit when the audio thread has something to take up, and noRequest when the
    // target did not change.
    return changed || alreadyRunning ? circuit : noRequest;
}

void SignalChain::publishSwitch (int circuit)
{
    // noRequest is never published, so an unchanged switch leaves any pending request alone.
    if (circuit != noRequest)
        crossfadeRequest.store (circuit, std::memory_order_release);
}

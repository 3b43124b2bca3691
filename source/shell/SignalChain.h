#pragma once

#include "circuits/BigMuff227Fuzz.h"
#include "circuits/BigMuffFuzz.h"
#include "circuits/IFZ5.h"
#include "circuits/PF.h"
#include "circuits/ToneBender.h"
#include "dsp/LinearRamp.h"
#include "dsp/OversamplingAlignment.h"
#include "shell/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

/** What the audio passes through: input gain with meter and clip light, the
    five circuits with the crossfade between them, the dry path's alignment
    and the dry/wet mix with the master fade.

    It reads the live parameter values and publishes the meter readings
    through atomics the processor owns. Audio thread, except where a method
    says otherwise. */
class SignalChain
{
public:
    using LiveValues = std::array<std::atomic<float>, Parameters::count>;

    SignalChain (const LiveValues& liveValues, std::atomic<float>& inputLevel, std::atomic<float>& clipIndicator);

    /** Sizes the work buffers and takes the rate, which reset then gives
        every circuit. Message thread, audio stopped. */
    void prepare (double sampleRate, int samplesPerBlock);

    /** Frees the work buffers; blocks that still arrive are not processed. */
    void release();

    /** Starts every circuit, ramp and meter afresh from the live values.
        Message thread, audio stopped. */
    void reset();

    void setOfflineRendering (bool offline);

    /** Whether the circuits make diode tables not made yet in the background
        (muted until they are in) or wait for them. Message thread, before prepare. */
    void setTablesInBackground (bool background);

    /** Samples one processChunk call may take; 0 when not prepared. */
    int getCapacity() const noexcept { return bufferCapacity; }

    //==============================================================================
    /** The master switch (or the host's bypass): turning on starts the
        circuits from a clean state; the mix ramp does the fade. */
    void setEffectOn (bool on);

    /** Off and faded out: the input passes untouched. */
    bool isFullyDry() const noexcept;

    /** A block passed by untouched: the meter and clip light go dark. */
    void clearMeters();

    /** A block while fading out: the meter falls as if the input were silent. */
    void decayMeter (int numSamples);

    /** Runs at most getCapacity() samples through the whole chain in place. */
    void processChunk (float* left, float* right, int numSamples, bool stereoInput);

    //==============================================================================
    // The circuit and oversampling switch, run by whichever thread the
    // processor's scheduler picks (never the audio thread).

    /** Restarts the incoming circuit and sets the oversampling factor; returns
        the circuit to hand to the audio thread, or noRequest. */
    int prepareSwitch (int circuit, int factorIndex);

    /** Hands a prepared circuit to the audio thread. */
    void publishSwitch (int circuit);

    static constexpr int noRequest = -1;

    /** Stops every circuit's own timer. Message thread, under its lock. */
    void stopCircuitTimers();

    //==============================================================================
    // Inspection for tests and tools.
    int getRampLength() const noexcept { return rampLength; }
    int getActiveModelIndex() const { return activeModel.load (std::memory_order_acquire); }
    int getTargetModelIndex() const { return targetModel.load (std::memory_order_acquire); }
    bool isCrossfading() const { return modelCrossfade.load (std::memory_order_acquire); }
    int getOversamplingIndex() const { return oversamplingIndex.load (std::memory_order_relaxed); }
    ModuleModel& getModel (int circuitIndex);

private:
    float live (int index) const noexcept { return liveValues[(size_t) index].load (std::memory_order_relaxed); }
    void runInputGainAndMeter (float* left, float* right, int numSamples, bool stereoInput);
    void takeCrossfadeRequest();
    void forwardKnobs();
    void takeAlignmentChange();
    void runCircuits (float* left, float* right, int numSamples, bool stereoInput);
    void runMix (float* left, float* right, int numSamples, bool stereoInput);
    void runDryAlignment (int numSamples, bool stereoInput);

    const LiveValues& liveValues;      // any thread writes, audio thread reads
    std::atomic<float>& inputLevel;    // audio thread writes, editor reads
    std::atomic<float>& clipIndicator; // audio thread writes, editor reads

    // Circuit models in circuit order, and the dry-path alignment filter.
    BigMuffFuzz bigFuzz;
    PF sustainerFuzz;
    BigMuff227Fuzz transFuzz;
    IFZ5 vintageFuzz;
    ToneBender zeppFuzz;
    std::array<CircuitModel*, Parameters::numCircuits> models;
    OversamplingAlignment dryAlignment;

    // After a factor change the previous alignment keeps running beside the
    // new one for a ramp, and the dry path crossfades between them. Audio thread.
    OversamplingAlignment outgoingAlignment;
    LinearRamp<RampEnd::FractionOfSteps> alignmentFade;

    // Work buffers, sized in prepare.
    int bufferCapacity = 0;
    float preparedRate = 44100.0f; // the host rate prepare was given, for reset
    std::vector<float> dryInputLeft, dryInputRight, newModelLeft, newModelRight, outgoingDryLeft, outgoingDryRight;

    int rampLength = 2048;

    // Audio-thread state.
    bool effectOn = true;
    LinearRamp<RampEnd::KeepSum> inputGain;
    float meterLevel = 0.0f;
    float meterDecay = 1.0f;
    float clipHold = 1.0f, clipHoldStep = 0.0f;
    LinearRamp<RampEnd::SnapToZeroAtFloor> outgoingModelGain;
    float crossfadeStep = 0.0f;
    float sentFuzz = 0.5f, sentTone = 0.5f, sentLevel = 0.5f;
    LinearRamp<RampEnd::ClampToUnit, std::int16_t> wetAmount;

    // The switching thread prepares the incoming circuit completely, then
    // publishes its index in crossfadeRequest with release; the audio thread
    // takes it with acquire once per chunk.
    std::atomic<int> activeModel { 0 };              // audio thread writes, switching thread reads
    std::atomic<int> targetModel { 0 };              // switching thread (and reset) writes, audio thread reads
    std::atomic<bool> modelCrossfade { false };      // audio thread writes, switching thread reads
    std::atomic<int> incomingModel { 0 };            // audio thread writes, switching thread reads: the circuit fading in
    std::atomic<int> crossfadeRequest { noRequest }; // switching thread publishes (release), audio thread takes (acquire)
    std::atomic<int> oversamplingIndex { 0 };        // switching thread writes, audio thread reads
    std::atomic<bool> alignmentPending { false };    // switching thread raises, audio thread clears

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignalChain)
};

#pragma once

#include "circuits/StageList.h"
#include "circuits/StageRoles.h"
#include "dsp/GainCrossfade.h"
#include "dsp/ModuleModel.h"
#include "dsp/OversamplingBase2.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <vector>

/** The shell every fuzz circuit runs in: five parameters and their routing,
    the engage crossfade, the quiet oversampling change and restart.

    A circuit declares its stages once, with their roles, in a CircuitStages;
    its constructor registers them (which fills the lists below: chain order,
    the order of updateCoefficients, the filter stages restart recomputes, the
    clipping stages, and the stages each knob recomputes), then calls
    finishConstruction(). Its knob routing and chain forward to the
    declaration.

    Threads: processing and setParameter/applyParameter 1..3 run on the audio
    thread; setParameter 4, applyParameter 4, reset and restart come from the
    processor's timer, and timerCallback runs on the message thread. The
    clipping stages are only re-initialised while the audio thread is known
    to run no stage (muted mode reached, or pass-through). */
class CircuitModel : public ModuleModel, public juce::Timer
{
public:
    enum FadeMode
    {
        bypassed = 0,
        engageFade = 1,
        active = 2,
        bypassFade = 3,
        unmuteFade = 4,
        muteFade = 5,
        muted = 6
    };

    static constexpr int numModelParameters = 5;
    static constexpr int oversamplingTimerMs = 100;
    static constexpr int tablePollMs = 10;

    /** Everything a model is prepared with before it plays. */
    struct Preparation
    {
        float sampleRate;        // host rate in Hz
        int maxBlockSize;        // largest block the model will be given
        float fuzz, tone, level; // knob positions 0..1
        int oversamplingIndex;   // 0..3 for 1x, 2x, 4x, 8x
        bool engaged = true;     // parameter 0 (the model's own engage switch)
    };

    ~CircuitModel() override;

    /** The whole preparation in one call: setSampleRate, setMaxBlockSize,
        reset, the five parameters, restart. Preparation thread, while the
        model is not run. */
    void prepare (const Preparation& preparation);

    /** Stores the rate in Hz and forwards it to every stage in chain order.
        Preparation thread. */
    void setSampleRate (float rate) override;

    /** Zeroes every stage's histories and reader state. Audio thread (master
        switch) or preparation. */
    void clearState() override;

    /** Clears `silenced`, then re-initialises every stage. */
    void initialise() override;

    /** updateEngage, then every stage's coefficients in the circuit's order. */
    void updateCoefficients() override;

    /** Runs the fade state machine and the chain in place. Audio thread. */
    void processStereo (float* left, float* right, int numSamples) override;

    /** One-channel form of processStereo. Audio thread. */
    void processMono (float* samples, int numSamples) override;

    /** Stores a value (0..1) for index 0..4 and routes it. Audio thread for
        1..3, message thread for 4. */
    void setParameter (int index, float value) override;

    /** 0: updateEngage; 1..3: recompute the stages of that knob;
        4: start the quiet oversampling change. */
    void applyParameter (int index) override;

    float getDefaultParameterValue (int index) const override;
    const char* getParameterName (int index) const override;

    /** Stores the size and reallocates both dry buffers, zero-filled.
        Preparation thread. */
    void setMaxBlockSize (int numSamples) override;

    /** Pushes the stored values to the stages, recomputes the filters,
        re-initialises the clipping stages and fades the circuit in from
        silence. Message or preparation thread, while the model is not run. */
    void restart() override;

    /** Mute, then re-initialise on the timer, then unmute. Message thread. */
    void beginOversamplingChange();

    /** Starts a crossfade when the engage request differs from the state. */
    void updateEngage();

    /** Recomputes the stages of every knob whose stored value differs from
        the one its coefficients were last computed from: a knob that moved
        while the circuit was being restarted for a switch. Audio thread,
        once the circuit is handed over. */
    void applyChangedKnobs();

    /** While the host renders offline, the oversampling change's ticks fall
        every round (0.1 x rate) processed samples instead of on the
        wall-clock timer, so two renders of the same automation are identical.
        Any thread; takes effect at the next change. */
    void setOfflineRendering (bool offline) noexcept { offlineRendering.store (offline, std::memory_order_relaxed); }

    /** Whether the clipping stages' tables are made in the background when
        not made yet (real-time use: the circuit stays muted until they are
        in, then fades in) or waited for by restart and the oversampling
        change (the default, and always while rendering offline, so that the
        output never depends on timing). Message thread, before preparation. */
    void setTablesInBackground (bool background) noexcept { backgroundTables.store (background, std::memory_order_relaxed); }

    /** Whether the circuit is muted until a table still being made is in. */
    bool isAwaitingTables() const noexcept { return awaitingTables.load (std::memory_order_acquire); }

    //==============================================================================
    /** The fade as the message thread sees it: the last one it requested
        until the audio thread has taken it up, then the audio thread's. */
    int getFadeMode() const noexcept;
    float getWetGain() const noexcept { return seenGains().wet; }
    float getDryGain() const noexcept { return seenGains().dry; }
    int getFadeLength() const noexcept { return fadeLength.load (std::memory_order_relaxed); }
    bool isSilenced() const noexcept { return silenced.load (std::memory_order_acquire); }
    bool isEngaged() const noexcept { return engaged.load (std::memory_order_relaxed); }
    int getOversamplingIndex() const noexcept { return oversamplingIndex.load (std::memory_order_relaxed); }

    /** The clipping stages' filter parts, in chain order (inspection). */
    const StageList<OversamplingBase2, 2>& getClippingFilters() const noexcept { return clippingFilters; }

    /** One tick of the model's own timer, as the message loop would run it. */
    void timerCallback() override;

protected:
    explicit CircuitModel (const char* modelName);

    /** Sets stage knob(s) of index 1..3 by the circuit's law. Any thread. */
    virtual void routeKnob (int index, float value) = 0;

    /** The chain in place, stage by stage in chain order. Audio thread. */
    virtual void processChainStereo (float* left, float* right, int numSamples) = 0;
    virtual void processChainMono (float* samples, int numSamples) = 0;

    /** Name of parameter 3 ("Level" unless a circuit calls it otherwise). */
    virtual const char* getLevelName() const { return "Level"; }

    /** Sets the defaults, then clears and initialises: the last step of every
        circuit constructor, after the stages are registered. */
    void finishConstruction();

    // The words of a circuit's declaration of its stages (see StageRoles.h).
    using Knob = circuit_roles::Knob;
    template <typename StageType, typename... Roles>
    using Stage = circuit_roles::Stage<StageType, Roles...>;
    template <int place>
    using Rank = circuit_roles::Rank<place>;
    template <int place>
    using Restart = circuit_roles::Restart<place>;
    using Clips = circuit_roles::Clips;
    template <Knob knob, auto member>
    using Follows = circuit_roles::Follows<knob, member>;

    /** Fills the stage lists below from a circuit's declaration of its
        stages (a CircuitStages). Constructor only. */
    template <typename Stages>
    void registerStages (Stages& stages)
    {
        stages.fillLists (chain, coefficientOrder, restartFilters, clippingStages, clippingFilters, knobStages);
    }

    StageList<DspBase> chain;            // setSampleRate, clearState, initialise
    StageList<DspBase> coefficientOrder; // updateCoefficients
    StageList<DspBase> restartFilters;   // restart step: filter stages only
    StageList<DspBase, 2> clippingStages;
    StageList<OversamplingBase2, 2> clippingFilters;
    StageList<DspBase, 2> knobStages[3]; // stages recomputed by knobs 1..3

private:
    void processStereoPart (float* left, float* right, int numSamples);
    void processMonoPart (float* samples, int numSamples);
    template <typename ProcessPart>
    void processWithOfflineTicks (int numSamples, ProcessPart&& processPart);
    bool finishOversamplingChange();
    bool loadsTablesInBackground() const noexcept;
    bool finishTableLoads (bool wait);
    bool finishAwaitedTables (bool wait);
    void awaitTables (bool engage);
    void recordAppliedKnobs() noexcept;
    void setFadeLength (int length) noexcept;
    void reinitialiseClippingStages (bool background);
    bool chainMayRun (int mode) const noexcept;
    int takeFadeRequest() noexcept;
    void publishFade() noexcept;
    void mixAndRamp (float* left, float* right, int numSamples) noexcept;
    static int restartLength (float rate) noexcept;

    // Written by the audio thread in muted mode (release) and by the message
    // thread (beginOversamplingChange, timer, restart); read by the timer.
    std::atomic<bool> silenced { false };

    // Written by setParameter 0 and updateEngage/restart (message thread);
    // read by the message thread and for inspection.
    std::atomic<bool> engageRequested { true };
    std::atomic<bool> engaged { false };

    // Written by setParameter on the audio thread (1..3) and the message
    // thread (restart reads them); relaxed, they are plain values.
    std::atomic<float> fuzz { 0.5f }, tone { 0.5f }, level { 0.5f };

    // Written by setParameter 4 (message thread), read by restart.
    std::atomic<int> oversamplingIndex { 0 };

    // The knob values each knob's stages were last computed from. Written
    // by restart (message thread, before the hand-over) and by
    // applyParameter / applyChangedKnobs (audio thread); read by the audio thread.
    std::atomic<float> appliedKnobs[3] { { 0.5f }, { 0.5f }, { 0.5f } };

    // Offline oversampling change. offlineRendering: processor writes, the
    // thread starting a change reads. samplesToTick: written by the thread
    // starting the change (the rendering thread while offline) and counted
    // down by the audio thread; 0 when no sample-counted tick is due.
    std::atomic<bool> offlineRendering { false };
    std::atomic<int> samplesToTick { 0 };

    // Tables in the background: the processor writes, the thread that
    // re-initialises the clipping stages reads. awaitingTables: a table of
    // the last re-initialisation is still being made and the circuit is
    // kept silent; written by the thread that re-initialises (restart, the
    // timer, the rendering thread offline), read by the timer and, offline,
    // by the rendering thread, which then waits for the tables itself.
    std::atomic<bool> backgroundTables { false };
    std::atomic<bool> awaitingTables { false };

    // Owned by the audio thread while processing; resized on the
    // preparation thread, or by the audio thread for an oversized block.
    std::vector<float> dryLeft, dryRight;

    //==============================================================================
    // The fade. The audio thread owns it: the mode and the crossfade of wet
    // and dry gains change only there. The thread that controls the model
    // (message thread; the rendering thread for an offline change) asks for
    // a new fade through a request the audio thread takes up at the start of
    // its next block, and sets the fade's length, which the audio thread
    // reads every block.

    /** The gains a requested fade starts from. */
    enum class FadeStart
    {
        silent,     // wet 0, dry 1
        full,       // wet 1, dry 0
        whereFadeIs // the gains the audio thread has reached
    };

    struct FadeGains
    {
        float wet, dry;
    };

    // A request: a sequence number, the start and the mode in one word.
    static std::uint32_t packRequest (std::uint32_t sequence, FadeStart start, int mode) noexcept;
    static int requestedMode (std::uint32_t request) noexcept { return (int) (request & 0xf); }
    static FadeStart requestedStart (std::uint32_t request) noexcept { return (FadeStart) ((request >> 4) & 0xf); }
    static std::uint32_t requestSequence (std::uint32_t request) noexcept { return request >> 8; }

    /** Asks the audio thread for mode, starting from start. Controlling thread. */
    void requestFade (int mode, FadeStart start = FadeStart::silent) noexcept;
    bool requestPending (std::uint32_t request) const noexcept;

    /** The gains a fade from start begins with, the fade being in mode with
        gains reached so far. */
    static FadeGains startingGains (FadeStart start, int mode, FadeGains reached) noexcept;
    FadeGains seenGains() const noexcept;
    static std::uint64_t pack (FadeGains gains) noexcept;
    static FadeGains unpack (std::uint64_t word) noexcept;

    // Written by the controlling thread (release), read by the audio thread
    // (acquire) at the start of each block.
    std::atomic<std::uint32_t> fadeRequest { packRequest (0, FadeStart::silent, bypassed) };

    // Written by the audio thread (release) once it has taken a request up;
    // read by the controlling thread to tell a pending request.
    std::atomic<std::uint32_t> takenRequestSequence { 0 };

    // The audio thread's fade, published for the controlling thread: the
    // mode (release) and both gains in one word (relaxed, for inspection).
    std::atomic<int> fadeMode { bypassed };
    std::atomic<std::uint64_t> fadeGains { pack ({ 0.0f, 1.0f }) };

    // Written by the controlling thread; read by the audio thread every block.
    std::atomic<int> fadeLength { 4096 };
    std::atomic<float> fadeStep { 1.0f / 4096.0f };

    // Audio thread only.
    int audioFadeMode = bypassed;
    GainCrossfade crossfade;
};

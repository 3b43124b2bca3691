/*
 * Runs a circuit's stage chain behind a wet/dry crossfade that engages, bypasses, mutes and
 * unmutes it. Control threads store parameters and post fade requests as one packed atomic word
 * carrying a sequence number. The audio thread takes the newest request at the start of each block
 * part and publishes the mode and gains it reaches. An oversampling change fades to silence, waits
 * for the audio thread to report a muted block, reloads the clipping filters' tables and fades
 * back in. In real time a timer drives this; offline it is driven by sample-counted ticks.
 */
#include "circuits/CircuitModel.h"

#include "dsp/RateClass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CircuitModel::CircuitModel (const char* modelName)
{
    name = modelName;
    allocateParameters (numModelParameters);
}

CircuitModel::~CircuitModel()
{
    // Stops the timer that checks oversampling changes and polls for tables.
    stopTimer();
}

void CircuitModel::prepare (const Preparation& preparation)
{
    // Rate and block size are set before the parameters, and restart runs last so it sees the
    // stored knobs, factor and engage state.
    setSampleRate (preparation.sampleRate);
    setMaxBlockSize (preparation.maxBlockSize);
    reset();
    setParameter (0, preparation.engaged ? 1.0f : 0.0f);
    setParameter (1, preparation.fuzz);
    setParameter (2, preparation.tone);
    setParameter (3, preparation.level);
    // Index 3 becomes 1.0, which setParameter's 3 * value maps back to factor 3.
    setParameter (4, (float) preparation.oversamplingIndex / 3.0f);
    restart();
}

void CircuitModel::finishConstruction()
{
    // Defaults (engaged, knobs at 0.5, factor 0) are routed to the registered stages before their
    // state is cleared and initialised.
    for (int i = 0; i < numModelParameters; ++i)
        setParameter (i, getDefaultParameterValue (i));

    clearState();
    initialise();
}

//==============================================================================
void CircuitModel::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);

    for (auto* stage : chain)
        stage->setSampleRate (rate);
}

void CircuitModel::clearState()
{
    for (auto* stage : chain)
        stage->clearState();
}

void CircuitModel::initialise()
{
    // Clears silenced so that a stale muted block never counts towards a later oversampling
    // change.
    silenced.store (false, std::memory_order_release);

    for (auto* stage : chain)
        stage->initialise();
}

void CircuitModel::updateCoefficients()
{
    updateEngage();

    for (auto* stage : coefficientOrder)
        stage->updateCoefficients();
}

//==============================================================================
void CircuitModel::setParameter (int index, float value)
{
    // Out-of-range indices are ignored, and nothing is stored for them.
    if (index < 0 || index >= numModelParameters)
        return;

    storeParameter (index, value);

    switch (index)
    {
        case 0:
            // Any positive value requests engage; the engage itself happens later, in
            // updateEngage.
            engageRequested.store (value > 0.0f, std::memory_order_relaxed);
            break;

        case 1:
            fuzz.store (value, std::memory_order_relaxed);
            // routeKnob hands the value to the stage that follows this knob; applyParameter later
            // records it as applied and updates the knob's stages.
            routeKnob (1, value);
            break;
        case 2:
            tone.store (value, std::memory_order_relaxed);
            routeKnob (2, value);
            break;
        case 3:
            level.store (value, std::memory_order_relaxed);
            routeKnob (3, value);
            break;

        case 4:
        {
            // NaN or out-of-range values land on the nearest valid factor.
            const float scaled = 3.0f * value;
            // For example, 0.5 gives 1.5 and factor 1, while 2.0 gives 6 and is clamped to 3. Here
            // the factor is only requested; the tables load during the oversampling change.
            const int factorIndex = scaled >= 0.0f ? std::min (3, (int) std::floor (scaled)) : 0;
            oversamplingIndex.store (factorIndex, std::memory_order_relaxed);

            for (auto* filters : clippingFilters)
                filters->setRequestedFactor (factorIndex);

            break;
        }

        default:
            break;
    }
}

void CircuitModel::applyParameter (int index)
{
    // Applies what setParameter stored: the engage state, a knob's stage coefficients, or the
    // start of an oversampling change.
    if (index == 0)
    {
        updateEngage();
    }
    else if (index >= 1 && index <= 3)
    {
        const float value = index == 1   ? fuzz.load (std::memory_order_relaxed)
                            : index == 2 ? tone.load (std::memory_order_relaxed)
                                         : level.load (std::memory_order_relaxed);
        // Recorded so that applyChangedKnobs can skip knobs that were already applied.
        appliedKnobs[index - 1].store (value, std::memory_order_relaxed);

        for (auto* stage : knobStages[index - 1])
            stage->updateCoefficients();
    }
    else if (index == 4)
    {
        beginOversamplingChange();
    }
}

float CircuitModel::getDefaultParameterValue (int index) const
{
    // Index 0 defaults to engaged, the three knobs to mid position, and the oversampling index to
    // factor 0.
    if (index == 0)
        return 1.0f;

    return index >= 1 && index <= 3 ? 0.5f : 0.0f;
}

const char* CircuitModel::getParameterName (int index) const
{
    switch (index)
    {
        case 0: return "Bypass";
        case 1: return "Fuzz";
        case 2: return "Tone";
        case 3: return getLevelName();
        case 4: return "NumOverSampling";
        default: return "";
    }
}

void CircuitModel::setMaxBlockSize (int numSamples)
{
    // Negative sizes clamp to 0. The dry buffers hold one block of dry input for mixAndRamp.
    const int size = std::max (0, numSamples);
    FxBase::setMaxBlockSize (size);
    dryLeft.assign ((size_t) size, 0.0f);
    dryRight.assign ((size_t) size, 0.0f);
}

//==============================================================================
std::uint64_t CircuitModel::pack (FadeGains gains) noexcept
{
    std::uint32_t wet, dry;
    // Bit copies put both float gains into one 64-bit word, wet in the high half, so they are
    // published and read together as one value.
    std::memcpy (&wet, &gains.wet, sizeof (wet));
    std::memcpy (&dry, &gains.dry, sizeof (dry));
    return ((std::uint64_t) wet << 32) | dry;
}

CircuitModel::FadeGains CircuitModel::unpack (std::uint64_t word) noexcept
{
    const auto wet = (std::uint32_t) (word >> 32);
    const auto dry = (std::uint32_t) word;
    FadeGains gains;
    std::memcpy (&gains.wet, &wet, sizeof (wet));
    std::memcpy (&gains.dry, &dry, sizeof (dry));
    return gains;
}

std::uint32_t CircuitModel::packRequest (std::uint32_t sequence, FadeStart start, int mode) noexcept
{
    // The 24-bit sequence sits from bit 8 up, the start in bits 4 to 7 and the mode in bits 0 to
    // 3. The sequence wraps past 0xffffff, and mode and start must each be below 16. For example,
    // sequence 5 occupies 5 << 8 = 1280.
    return ((sequence & 0xffffffu) << 8) | ((std::uint32_t) start << 4) | (std::uint32_t) mode;
}

bool CircuitModel::requestPending (std::uint32_t request) const noexcept
{
    // A request stays pending until the audio thread stores its sequence as taken.
    return requestSequence (request) != takenRequestSequence.load (std::memory_order_acquire);
}

void CircuitModel::requestFade (int mode, FadeStart start) noexcept
{
    const auto last = fadeRequest.load (std::memory_order_relaxed);

    // Asked for before the audio thread took the last request up, a fade
    // from where the fade is starts where that request would have started.
    if (start == FadeStart::whereFadeIs && requestPending (last))
        start = requestedStart (last);

    // Each call bumps the sequence and overwrites any request not yet taken, so the audio thread
    // acts only on the newest one.
    fadeRequest.store (packRequest (requestSequence (last) + 1, start, mode), std::memory_order_release);
}

int CircuitModel::getFadeMode() const noexcept
{
    const auto request = fadeRequest.load (std::memory_order_acquire);
    // A pending request's mode is reported ahead of the mode the audio thread last published.
    return requestPending (request) ? requestedMode (request) : fadeMode.load (std::memory_order_acquire);
}

CircuitModel::FadeGains CircuitModel::startingGains (FadeStart start, int mode, FadeGains reached) noexcept
{
    // A fade from where the fade is, while the chain runs at full level, starts fully wet. Any
    // start other than full or whereFadeIs starts fully dry.
    if (start == FadeStart::full || (start == FadeStart::whereFadeIs && mode == active))
        return { 1.0f, 0.0f };

    return start == FadeStart::whereFadeIs ? reached : FadeGains { 0.0f, 1.0f };
}

CircuitModel::FadeGains CircuitModel::seenGains() const noexcept
{
    const auto request = fadeRequest.load (std::memory_order_acquire);
    const auto reached = unpack (fadeGains.load (std::memory_order_relaxed));

    // With no request pending, the published gains are current; otherwise the result is the gains
    // that request will start from.
    if (! requestPending (request))
        return reached;

    return startingGains (requestedStart (request), fadeMode.load (std::memory_order_acquire), reached);
}

int CircuitModel::takeFadeRequest() noexcept
{
    const auto request = fadeRequest.load (std::memory_order_acquire);
    const auto sequence = requestSequence (request);

    // Already taken: the mode stays as it is and the crossfade keeps its course.
    if (sequence == takenRequestSequence.load (std::memory_order_relaxed))
        return audioFadeMode;

    // The starting gains are worked out against the mode before the switch, so whereFadeIs from
    // active starts fully wet.
    const auto from = startingGains (requestedStart (request), audioFadeMode, { crossfade.getWet(), crossfade.getDry() });
    audioFadeMode = requestedMode (request);

    // Engage and unmute fades fade in and the others fade out. Active, and modes that run no
    // stage, just hold the gains.
    if (chainMayRun (audioFadeMode) && audioFadeMode != active)
        crossfade.start (audioFadeMode == engageFade || audioFadeMode == unmuteFade, from.wet, from.dry);
    else
        crossfade.hold (from.wet, from.dry);

    publishFade();
    // Marked taken only after publishing, so a reader that no longer sees the request pending
    // finds the new mode and gains.
    takenRequestSequence.store (sequence, std::memory_order_release);
    return audioFadeMode;
}

void CircuitModel::publishFade() noexcept
{
    fadeGains.store (pack ({ crossfade.getWet(), crossfade.getDry() }), std::memory_order_relaxed);
    // The mode is stored with release after the gains, so an acquire load of the mode also sees
    // those gains.
    fadeMode.store (audioFadeMode, std::memory_order_release);
}

void CircuitModel::setFadeLength (int length) noexcept
{
    fadeLength.store (length, std::memory_order_relaxed);
    // For example, the quarter-second length at 48 kHz is 12000 samples, which gives a step of
    // 1/12000 per sample.
    fadeStep.store (1.0f / (float) length, std::memory_order_relaxed);
}

int CircuitModel::restartLength (float rate) noexcept
{
    return 2 * RateClass::rampLength (rate);
}

void CircuitModel::updateEngage()
{
    const bool requested = engageRequested.load (std::memory_order_relaxed);

    // Nothing to do when the requested state is already in effect.
    if (requested == engaged.load (std::memory_order_relaxed))
        return;

    if (awaitingTables.load (std::memory_order_acquire))
    {
        // No fade may run the chain before its tables are in: it stays
        // silent (or passes the input through) and fades in once they are.
        requestFade (requested ? muted : bypassed);
        engaged.store (requested, std::memory_order_relaxed);
        return;
    }

    // Engage and bypass fades take one rate-class ramp length.
    setFadeLength (RateClass::rampLength (sampleRate));

    // A bypass fades out from full wet, whatever gain an unfinished fade had reached.
    if (requested)
        requestFade (engageFade);
    else
        requestFade (bypassFade, FadeStart::full);

    engaged.store (requested, std::memory_order_relaxed);
}

void CircuitModel::beginOversamplingChange()
{
    // A new change cancels any wait for silence or for tables left over from an earlier one.
    silenced.store (false, std::memory_order_release);
    awaitingTables.store (false, std::memory_order_release);

    // The new factor's tables can be made while the circuit fades out.
    if (loadsTablesInBackground())
        for (auto* stage : clippingFilters)
            stage->prefetch();

    // Offline, processWithOfflineTicks counts down round (0.1 * rate) samples to the first check,
    // which is 4800 at 48 kHz; in real time the timer checks.
    if (offlineRendering.load (std::memory_order_relaxed))
        samplesToTick.store (std::max (1, (int) std::lround (0.1 * (double) sampleRate)), std::memory_order_relaxed);
    else
        startTimer (oversamplingTimerMs);

    // A quarter of a second, for the fade out and the fade back in.
    setFadeLength (std::max (1, (int) (sampleRate * 0.25f)));

    // Not engaged, there is nothing to fade out, so the change counts as silenced at once.
    // finishOversamplingChange still waits for any fade that runs the chain.
    if (! engaged.load (std::memory_order_relaxed))
    {
        silenced.store (true, std::memory_order_release);
        return;
    }

    // A change that comes while the circuit is still fading in or out (a
    // second change within one mute, or one during the start-up fade)
    // mutes from the gain where the fade is, not from full level.
    requestFade (muteFade, FadeStart::whereFadeIs);
}

bool CircuitModel::chainMayRun (int mode) const noexcept
{
    // Every mode from engageFade to muteFade counts as running the chain, so modes that run no
    // stage, such as muted and bypassed, must lie outside that range.
    return mode >= engageFade && mode <= muteFade;
}

void CircuitModel::timerCallback()
{
    // While tables are awaited, the table poll takes over from the oversampling check.
    if (awaitingTables.load (std::memory_order_acquire))
    {
        // Offline, the rendering thread waits for the tables instead.
        if (! offlineRendering.load (std::memory_order_relaxed) && finishAwaitedTables (false))
            stopTimer();

        return;
    }

    // A false return leaves the timer firing, so the check repeats until the change completes.
    if (finishOversamplingChange())
        stopTimer();
}

bool CircuitModel::loadsTablesInBackground() const noexcept
{
    // Background loading is never used while rendering offline.
    return backgroundTables.load (std::memory_order_relaxed) && ! offlineRendering.load (std::memory_order_relaxed);
}

bool CircuitModel::finishTableLoads (bool wait)
{
    bool complete = true;

    // Every stage is called, even after one reports incomplete, because the call comes before the
    // &&.
    for (auto* stage : clippingFilters)
        complete = stage->finishLoading (wait) && complete;

    return complete;
}

void CircuitModel::awaitTables (bool engage)
{
    // The static muted or bypassed mode keeps the chain from running until the tables are in.
    awaitingTables.store (true, std::memory_order_release);
    requestFade (engage ? muted : bypassed);
    startTimer (tablePollMs);
}

bool CircuitModel::finishAwaitedTables (bool wait)
{
    // Only while no stage runs (muted or bypassed).
    if (chainMayRun (getFadeMode()) || ! finishTableLoads (wait))
        return false;

    // Tables ready: unmute if engaged, otherwise go straight to bypassed.
    awaitingTables.store (false, std::memory_order_release);

    if (engaged.load (std::memory_order_relaxed))
        requestFade (unmuteFade);
    else
        requestFade (bypassed);

    return true;
}

bool CircuitModel::finishOversamplingChange()
{
    // silenced is set by the audio thread on a muted block, or directly by beginOversamplingChange
    // when not engaged.
    if (! silenced.load (std::memory_order_acquire))
        return false;

    // A bypass fade (or any fade started after the audio thread went
    // silent) still runs the chain: wait until it has reached a mode that
    // touches no stage.
    if (chainMayRun (getFadeMode()))
        return false;

    silenced.store (false, std::memory_order_relaxed);
    const bool background = loadsTablesInBackground();

    // Loads the newly requested factor's tables; finishTableLoads waits for them only when they
    // are not loaded in the background.
    for (auto* stage : clippingFilters)
    {
        stage->setLoadsInBackground (background);
        stage->loadFilters();
    }

    if (! finishTableLoads (! background))
    {
        // Still silent: the timer polls for the tables from now on.
        awaitTables (engaged.load (std::memory_order_relaxed));
        return false;
    }

    // The chain fades back in from silence, or the input passes through if the circuit is
    // bypassed.
    if (engaged.load (std::memory_order_relaxed))
        requestFade (unmuteFade);
    else
        requestFade (bypassed);

    return true;
}

void CircuitModel::reinitialiseClippingStages (bool background)
{
    // Walks clippingStages and clippingFilters in step, so the two lists must match in length and
    // order.
    auto filters = clippingFilters.begin();

    for (auto* stage : clippingStages)
    {
        stage->initialise();
        (*filters)->setLoadsInBackground (background);
        (*filters++)->loadFilters();
    }
}

void CircuitModel::recordAppliedKnobs() noexcept
{
    appliedKnobs[0].store (fuzz.load (std::memory_order_relaxed), std::memory_order_relaxed);
    appliedKnobs[1].store (tone.load (std::memory_order_relaxed), std::memory_order_relaxed);
    appliedKnobs[2].store (level.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void CircuitModel::applyChangedKnobs()
{
    const std::atomic<float>* stored[3] = { &fuzz, &tone, &level };

    for (int k = 0; k < 3; ++k)
    {
        const float value = stored[k]->load (std::memory_order_relaxed);

        // Knobs whose stored value was already applied are skipped. For example, a Tone set to 0.7
        // after a restart recorded 0.5 is routed and applied again.
        if (value == appliedKnobs[k].load (std::memory_order_relaxed))
            continue;

        // The restart may have routed an older value after this one.
        routeKnob (k + 1, value);
        applyParameter (k + 1);
    }
}

void CircuitModel::restart()
{
    // Clears any table wait left by an earlier restart or oversampling change.
    awaitingTables.store (false, std::memory_order_release);
    recordAppliedKnobs();
    routeKnob (1, appliedKnobs[0].load (std::memory_order_relaxed));
    routeKnob (2, appliedKnobs[1].load (std::memory_order_relaxed));
    routeKnob (3, appliedKnobs[2].load (std::memory_order_relaxed));
    // Cancels any offline tick countdown from an unfinished oversampling change.
    samplesToTick.store (0, std::memory_order_relaxed);

    const int factorIndex = oversamplingIndex.load (std::memory_order_relaxed);

    for (auto* filters : clippingFilters)
        filters->setRequestedFactor (factorIndex);

    // updateEngage may post a fade, but the request at the end replaces it, since only the newest
    // request is taken.
    updateEngage();

    for (auto* stage : restartFilters)
        stage->updateCoefficients();

    const bool background = loadsTablesInBackground();
    reinitialiseClippingStages (background);

    // Set after updateEngage, so the restart length (twice the ramp) replaces any length
    // updateEngage set.
    setFadeLength (restartLength (sampleRate));

    const bool engage = engageRequested.load (std::memory_order_relaxed);
    engaged.store (engage, std::memory_order_relaxed);
    silenced.store (false, std::memory_order_release);

    if (! finishTableLoads (! background))
    {
        // A table is still being made: silent until the timer finds it in.
        awaitTables (engage);
        return;
    }

    // Engaged, the chain fades in from silence; otherwise the bypassed mode leaves the input
    // untouched.
    if (engage)
        requestFade (unmuteFade);
    else
        requestFade (bypassed);
}

//==============================================================================
template <typename ProcessPart>
void CircuitModel::processWithOfflineTicks (int numSamples, ProcessPart&& processPart)
{
    // Offline the output must not depend on when a table is made: the
    // rendering thread waits for tables still awaited (in real time the
    // timer polls for them and the audio thread never waits).
    if (awaitingTables.load (std::memory_order_acquire) && offlineRendering.load (std::memory_order_relaxed) && finishAwaitedTables (true))
        stopTimer();

    int countdown = samplesToTick.load (std::memory_order_relaxed);

    // With no offline change pending, the block runs in one piece.
    if (countdown == 0 || numSamples <= 0)
    {
        processPart (0, numSamples);
        return;
    }

    // An offline oversampling change: the block is cut where a tick falls,
    // so the re-initialisation lands on the same sample in every render.
    const int period = std::max (1, (int) std::lround (0.1 * (double) sampleRate));

    // For example, at 48 kHz with 300 samples left to the tick and a 512-sample block, 300 samples
    // run and then the change is tried. If it fails, the countdown restarts at 4800 and the other
    // 212 run, leaving 4588 stored. If it succeeds, the countdown stays 0 and the rest runs in one
    // piece.
    for (int done = 0; done < numSamples;)
    {
        const int part = countdown > 0 ? std::min (numSamples - done, countdown) : numSamples - done;
        processPart (done, part);
        done += part;

        if (countdown > 0)
        {
            countdown -= part;

            if (countdown == 0 && ! finishOversamplingChange())
                countdown = period;
        }
    }

    samplesToTick.store (countdown, std::memory_order_relaxed);
}

void CircuitModel::processStereo (float* left, float* right, int numSamples)
{
    processWithOfflineTicks (numSamples, [&] (int offset, int count)
                             { processStereoPart (left + offset, right + offset, count); });
}

void CircuitModel::processMono (float* samples, int numSamples)
{
    processWithOfflineTicks (numSamples, [&] (int offset, int count)
                             { processMonoPart (samples + offset, count); });
}

void CircuitModel::processStereoPart (float* left, float* right, int numSamples)
{
    const int mode = takeFadeRequest();

    // A muted block outputs zeros and reports silence, which finishOversamplingChange waits for.
    if (mode == muted)
    {
        std::fill (left, left + std::max (0, numSamples), 0.0f);
        std::fill (right, right + std::max (0, numSamples), 0.0f);
        silenced.store (true, std::memory_order_release);
        return;
    }

    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples); // fallback only: the processor never sends more

    // Fully engaged, the chain's output is the output, with no mix.
    if (mode == active)
    {
        processChainStereo (left, right, numSamples);
        return;
    }

    // Modes that run no stage, such as bypassed, leave the input as the output.
    if (! chainMayRun (mode) || numSamples <= 0)
        return;

    // Engage and bypass fades mix against the dry input; other fades, such as mute and unmute, mix
    // against silence.
    if (mode == engageFade || mode == bypassFade)
    {
        std::copy (left, left + numSamples, dryLeft.begin());
        std::copy (right, right + numSamples, dryRight.begin());
    }
    else
    {
        std::fill (dryLeft.begin(), dryLeft.begin() + numSamples, 0.0f);
        std::fill (dryRight.begin(), dryRight.begin() + numSamples, 0.0f);
    }

    processChainStereo (left, right, numSamples);
    mixAndRamp (left, right, numSamples);
}

// Mono form of processStereoPart, in which dryLeft alone holds the dry signal.
void CircuitModel::processMonoPart (float* samples, int numSamples)
{
    const int mode = takeFadeRequest();

    if (mode == muted)
    {
        std::fill (samples, samples + std::max (0, numSamples), 0.0f);
        silenced.store (true, std::memory_order_release);
        return;
    }

    if (numSamples > maxBlockSize)
        setMaxBlockSize (numSamples); // fallback only: the processor never sends more

    if (mode == active)
    {
        processChainMono (samples, numSamples);
        return;
    }

    if (! chainMayRun (mode) || numSamples <= 0)
        return;

    if (mode == engageFade || mode == bypassFade)
        std::copy (samples, samples + numSamples, dryLeft.begin());
    else
        std::fill (dryLeft.begin(), dryLeft.begin() + numSamples, 0.0f);

    processChainMono (samples, numSamples);
    mixAndRamp (samples, nullptr, numSamples);
}

void CircuitModel::mixAndRamp (float* left, float* right, int numSamples) noexcept
{
    // The step is reloaded on each call, so a fade length set between blocks takes effect at the
    // next block.
    crossfade.setStep (fadeStep.load (std::memory_order_relaxed));

    for (int i = 0; i < numSamples; ++i)
    {
        // Gains are read before advance, so the first sample uses the gains the fade started from.
        const float wet = crossfade.getWet(), dry = crossfade.getDry();
        left[i] = dryLeft[(size_t) i] * dry + left[i] * wet;

        if (right != nullptr)
            right[i] = dryRight[(size_t) i] * dry + right[i] * wet;

        crossfade.advance();
    }

    // A finished fade settles: fading in ends active, a bypass fade ends bypassed, and any other
    // fade ends muted, whose next block then reports silence.
    if (! crossfade.isRunning())
        audioFadeMode = crossfade.isFadingIn() ? active : audioFadeMode == bypassFade ? bypassed
                                                                                      : muted;

    publishFade();
}

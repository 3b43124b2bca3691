// A validation run in the manner of the established plug-in validators,
// against our built binaries loaded through JUCE's hosting clients.
#include "host/HostedPlugin.h"
#include "host/PluginFacts.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double allRates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };
constexpr int allBlockSizes[] = { 1, 7, 64, 512, 4096, 20000 };

// Each rate runs with these blocks, each block size at these rates: every
// rate and every block size is covered without the full product.
constexpr int blocksAtEveryRate[] = { 7, 512, 20000 };
constexpr double ratesForEveryBlock[] = { 44100.0, 192000.0 };

// Each case plays the larger of this many seconds and four blocks: 48000 Hz with 512-sample blocks
// plays 12000 samples, while 22050 Hz with 20000-sample blocks plays 80000, since 4 × 20000
// outweighs 5512.
constexpr double secondsPerCase = 0.25;
// Measured from block starts, so with 20000-sample blocks the knobs change before every block.
constexpr int samplesBetweenKnobChanges = 2048;
constexpr int samplesBetweenPumps = 8192;
constexpr int switchSettleMs = 60; // beyond the processor's 50 ms switch delay

struct RateAndBlock
{
    double rate;
    int block;
};

// Builds the rate-major cross first, then adds the block-major pairs, skipping any pair already
// listed by a linear scan, so no rate and block pair runs twice.
std::vector<RateAndBlock> validationCases()
{
    std::vector<RateAndBlock> cases;

    for (double rate : allRates)
        for (int block : blocksAtEveryRate)
            cases.push_back ({ rate, block });

    for (int block : allBlockSizes)
        for (double rate : ratesForEveryBlock)
        {
            bool seen = false;
            for (const auto& c : cases)
                seen = seen || (c.rate == rate && c.block == block);
            if (! seen)
                cases.push_back ({ rate, block });
        }

    return cases;
}

// Spreads switch positions evenly over 0 ... 1: position 0 maps to 0 and the last position maps to
// 1.
float circuitValue (int circuit) { return (float) circuit / (float) (PluginFacts::numCircuits - 1); }
float factorValue (int factor) { return (float) factor / (float) (PluginFacts::numOversamplingChoices - 1); }

/** Sets hosted parameters by our IDs, as a host's automation would. */
struct Automation
{
    explicit Automation (juce::AudioPluginInstance& p) : plugin (p) {}

    void set (int index, float value)
    {
        auto* parameter = HostedPlugin::parameter (plugin, PluginFacts::idOf (index));
        // An ASSERT in a void helper returns only from set, not from the test, so a missing
        // parameter is reported, nothing is set and changes is not counted.
        ASSERT_NE (parameter, nullptr) << PluginFacts::idOf (index);
        parameter->setValue (value);
        ++changes;
    }

    float get (int index) const
    {
        auto* parameter = HostedPlugin::parameter (plugin, PluginFacts::idOf (index));
        // -1 lies outside 0 ... 1, so a missing parameter fails any EXPECT_NEAR against a real
        // value instead of passing by chance.
        return parameter != nullptr ? parameter->getValue() : -1.0f;
    }

    // With includingSwitches false the circuit and oversampling switches keep their positions, so
    // the knob changes every 2048 samples do not set off a switch and its delay each time.
    void randomise (juce::Random& random, bool includingSwitches)
    {
        for (int k = 0; k < PluginFacts::numParameters; ++k)
            if (includingSwitches || (k != PluginFacts::fuzzType && k != PluginFacts::oversampling))
                set (k, random.nextFloat());
    }

    juce::AudioPluginInstance& plugin;
    int changes = 0;
};

/** Feeds the plucked signal block by block and tallies the output. */
struct Player
{
    // The buffer is sized by the plug-in's output channel count and holds exactly one block.
    Player (juce::AudioPluginInstance& p, double rate, int block)
        : plugin (p),
          signal (rate),
          buffer (p.getTotalNumOutputChannels(), block)
    {
    }

    // Plays whole blocks only, so it can run past numSamples: 2048 samples with 7-sample blocks
    // runs 293 blocks, 2051 samples. The position carries over between calls, so the signal
    // continues where the last call stopped.
    void play (int numSamples, const std::function<void (juce::int64)>& beforeEachBlock = {})
    {
        const auto end = position + numSamples;

        while (position < end)
        {
            if (beforeEachBlock)
                beforeEachBlock (position);

            // Refilled before each block because processBlock replaces the input with the output
            // in place.
            signal.fill (buffer, position, buffer.getNumSamples());
            juce::MidiBuffer midi;
            plugin.processBlock (buffer, midi);
            tally.add (buffer);
            position += buffer.getNumSamples();
        }
    }

    juce::AudioPluginInstance& plugin;
    PluckedSignal signal;
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;
    OutputTally tally;
};

class HostValidation : public ::testing::TestWithParam<HostedFormat>
{
};

// A hosted parameter counts as ours when its name, cut to 64 characters, equals our ID; zero or
// two matches both fail.
TEST_P (HostValidation, ExposesEachOfOurParametersOnceWithItsDefault)
{
    auto plugin = HostedPlugin::load (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    for (int k = 0; k < PluginFacts::numParameters; ++k)
    {
        int found = 0;
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (64) == PluginFacts::idOf (k))
            {
                ++found;
                EXPECT_NEAR (parameter->getValue(), PluginFacts::defaultOf (k), 1e-6f) << PluginFacts::idOf (k);
            }

        EXPECT_EQ (found, 1) << PluginFacts::idOf (k);
    }
}

TEST_P (HostValidation, ManyInstancesOpenProcessAndCloseInAnyOrder)
{
    constexpr int together = 12, oneAfterAnother = 24, blocks = 8;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> open;
    OutputTally tally;

    for (int i = 0; i < together; ++i)
    {
        open.push_back (HostedPlugin::load (GetParam(), 48000.0, 512));
        ASSERT_NE (open.back(), nullptr);
    }

    juce::AudioBuffer<float> buffer (2, 512);
    PluckedSignal signal (48000.0);

    // Block-major order: each round feeds one block to every open instance in turn, so all twelve
    // are live together.
    for (int b = 0; b < blocks; ++b)
        for (auto& plugin : open)
        {
            // The buffer is refilled for each instance because the previous instance's
            // processBlock left its output in it.
            signal.fill (buffer, b * 512, 512);
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            tally.add (buffer);
        }

    // Closed in the order they were opened, not the reverse.
    for (auto& plugin : open)
        plugin.reset();

    for (int i = 0; i < oneAfterAnother; ++i)
    {
        // i % 9 walks all nine entries of allRates, so the 24 sequential instances cover each rate
        // at least twice.
        auto plugin = HostedPlugin::load (GetParam(), allRates[i % 9], 512);
        ASSERT_NE (plugin, nullptr);
        Player player (*plugin, allRates[i % 9], 512);
        player.play (blocks * 512);
        plugin->releaseResources();
        // The per-instance tallies are merged field by field into the test's tally.
        tally.samples += player.tally.samples;
        tally.nonFinite += player.tally.nonFinite;
        tally.peak = std::max (tally.peak, player.tally.peak);
    }

    EXPECT_TRUE (tally.isSane()) << tally;
}

TEST_P (HostValidation, EveryRateAndBlockSizeWithRandomAutomationGivesSaneOutput)
{
    const auto cases = validationCases();
    int caseIndex = 0, layoutsRun = 0, changes = 0;

    for (const auto& c : cases)
    {
        for (int channels : { 1, 2 })
        {
            ++caseIndex;
            auto plugin = HostedPlugin::load (GetParam(), c.rate, c.block, channels);

            // A failed load passes only for a mono LV2, the one layout that JUCE's LV2 export
            // lacks.
            if (plugin == nullptr)
            {
                // JUCE's LV2 export has a stereo layout only.
                EXPECT_TRUE (GetParam() == HostedFormat::lv2 && channels == 1) << c.rate << " Hz, " << c.block;
                continue;
            }

            ++layoutsRun;
            // The seed depends on the case index, so every case gets its own random values, and a
            // failing case repeats them on a rerun.
            juce::Random random (0x0d7e1 + caseIndex);
            Automation automation (*plugin);
            // Switch positions cycle with the case index, so the cases reach the various circuits
            // and factors. The pump that follows lets the delayed switch happen before playback
            // starts.
            automation.set (PluginFacts::fuzzType, circuitValue (caseIndex % PluginFacts::numCircuits));
            automation.set (PluginFacts::oversampling, factorValue (caseIndex % PluginFacts::numOversamplingChoices));
            HostedPlugin::pumpMessages (switchSettleMs);

            Player player (*plugin, c.rate, c.block);
            // At least four blocks run even when a quarter second is shorter, as it is for large
            // blocks at low rates.
            const int total = juce::jmax (4 * c.block, (int) (c.rate * secondsPerCase));
            juce::int64 nextKnobChange = 0, nextPump = samplesBetweenPumps;
            bool switched = false;

            player.play (total, [&] (juce::int64 position)
                         {
                if (position >= nextKnobChange)
                {
                    automation.randomise (random, false);
                    nextKnobChange = position + samplesBetweenKnobChanges;
                }

                // The one mid-playback switch change is followed by a 60 ms pump so that the
                // delayed switch happens while audio is running. The else-if skips the short pump
                // on that block.
                if (! switched && position >= total / 2)
                {
                    automation.randomise (random, true);
                    HostedPlugin::pumpMessages (switchSettleMs);
                    switched = true;
                }
                else if (position >= nextPump)
                {
                    HostedPlugin::pumpMessages (1);
                    nextPump = position + samplesBetweenPumps;
                } });

            // Totalled only to print the figures line; the pass condition is the sane tally alone.
            changes += automation.changes;
            EXPECT_TRUE (player.tally.isSane()) << c.rate << " Hz, block " << c.block << ", " << channels << " ch: " << player.tally;
        }
    }

    std::cout << "[ figures  ] " << GetParam() << ": " << cases.size() << " rate/block cases, " << layoutsRun
              << " layouts run, " << changes << " random parameter changes" << std::endl;
}

TEST_P (HostValidation, CircuitAndFactorAutomationSwitchesWhileTheTimersRun)
{
    // Every circuit at every factor, reached by automation during playback
    // with the message loop running between blocks.
    auto plugin = HostedPlugin::load (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    Automation automation (*plugin);
    Player player (*plugin, 48000.0, 256);
    int switches = 0;

    for (int circuit = 0; circuit < PluginFacts::numCircuits; ++circuit)
        for (int factor = 0; factor < PluginFacts::numOversamplingChoices; ++factor)
        {
            automation.set (PluginFacts::fuzzType, circuitValue (circuit));
            // Within each circuit every factor is still visited, but the order starts at a
            // different factor for each circuit.
            automation.set (PluginFacts::oversampling, factorValue ((factor + circuit) % PluginFacts::numOversamplingChoices));
            ++switches;
            // 12000 samples in 256-sample blocks is 47 blocks, 12032 samples, with a 2 ms message
            // pump before each block so that the switch timers can fire between blocks.
            player.play (48000 / 4, [] (juce::int64)
                         { HostedPlugin::pumpMessages (2); });
            // Only the circuit position is read back; the factor is exercised but not checked.
            EXPECT_NEAR (automation.get (PluginFacts::fuzzType), circuitValue (circuit), 1e-6f);
        }

    EXPECT_TRUE (player.tally.isSane()) << switches << " switches: " << player.tally;
}

TEST_P (HostValidation, ProgramChangesDuringPlaybackTakeEffect)
{
    auto plugin = HostedPlugin::load (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    ASSERT_GT (plugin->getNumPrograms(), 0);
    Player player (*plugin, 48000.0, 256);

    for (int round = 0; round < 2; ++round)
        for (int program = 0; program < plugin->getNumPrograms(); ++program)
        {
            // Each program is set, the message loop gets 5 ms, and then 2048 samples play before
            // the current program is checked, so any deferred program change has had both messages
            // and audio.
            plugin->setCurrentProgram (program);
            HostedPlugin::pumpMessages (5);
            player.play (2048);
            EXPECT_EQ (plugin->getCurrentProgram(), program);
            EXPECT_TRUE (plugin->getProgramName (program).isNotEmpty()) << program;
        }

    EXPECT_TRUE (player.tally.isSane()) << player.tally;
}

TEST_P (HostValidation, StateSavedMidPlaybackRestoresTheSameParameterValues)
{
    constexpr int roundTrips = 6;
    auto plugin = HostedPlugin::load (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    Automation automation (*plugin);
    Player player (*plugin, 48000.0, 512);
    juce::Random random (0x57a7e);

    for (int trip = 0; trip < roundTrips; ++trip)
    {
        // Switches are included, so each round trip also saves circuit and factor positions.
        automation.randomise (random, true);
        player.play (4096, [] (juce::int64)
                     { HostedPlugin::pumpMessages (1); });

        // The document keeps switches as positions and knobs to five
        // decimals, so what comes back is the stored meaning of each value.
        std::vector<float> saved;
        for (int k = 0; k < PluginFacts::numParameters; ++k)
            saved.push_back (PluginFacts::storedValue (k, automation.get (k)));

        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        ASSERT_FALSE (state.isEmpty());

        // Played on with other values, then restored in the middle of playback,
        // into this instance and into a fresh one.
        automation.randomise (random, true);
        player.play (2048);
        // Restored while the same Player keeps the signal running, then played on with pumping so
        // that the host picks up the restored values.
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        player.play (2048, [] (juce::int64)
                     { HostedPlugin::pumpMessages (1); });

        // A new instance shows that the state carries everything, not just values this instance
        // still held.
        auto fresh = HostedPlugin::load (GetParam(), 48000.0, 512);
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (state.getData(), (int) state.getSize());

        // An LV2 host learns the restored values from the plug-in's ports
        // when it next runs it, as a real host does right after loading.
        Player freshPlayer (*fresh, 48000.0, 512);
        freshPlayer.play (1024);
        HostedPlugin::pumpMessages (10);
        Automation freshValues (*fresh);

        for (int k = 0; k < PluginFacts::numParameters; ++k)
        {
            EXPECT_NEAR (automation.get (k), saved[(size_t) k], 1e-6f) << "trip " << trip << ", " << PluginFacts::idOf (k);
            EXPECT_NEAR (freshValues.get (k), saved[(size_t) k], 1e-6f) << "trip " << trip << ", " << PluginFacts::idOf (k);
        }
    }

    EXPECT_TRUE (player.tally.isSane()) << player.tally;
}

TEST_P (HostValidation, EditorOpensAndClosesRepeatedlyDuringPlayback)
{
    // Skipped rather than failed when no display can be prepared.
    if (! HostedPlugin::prepareDisplayForEditors())
        GTEST_SKIP() << "no display (the suite runs under xvfb-run)";

    constexpr int openings = 10;
    auto plugin = HostedPlugin::load (GetParam(), 48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    Player player (*plugin, 48000.0, 512);

    for (int i = 0; i < openings; ++i)
    {
        // The editor stays owned here and is handed to closeEditor, which is given the format; the
        // test then checks that the plug-in no longer reports an active editor.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << i;
        editor->addToDesktop (0);
        editor->setVisible (true);
        player.play (2048, [] (juce::int64)
                     { HostedPlugin::pumpMessages (2); });
        HostedPlugin::pumpMessages (20);
        HostedPlugin::closeEditor (GetParam(), editor);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        // One more block after each close checks that audio still runs with no editor.
        player.play (512);
    }

    EXPECT_TRUE (player.tally.isSane()) << player.tally;
}

// The test name suffix is Vst3 or Lv2, taken from the format parameter.
INSTANTIATE_TEST_SUITE_P (BuiltBinaries, HostValidation, ::testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& testCase)
                          { return testCase.param == HostedFormat::vst3 ? std::string ("Vst3") : std::string ("Lv2"); });
}

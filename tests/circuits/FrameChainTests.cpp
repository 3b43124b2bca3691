// The frame-by-frame chain against the same stages run block by block. The
// chain staggers the stages over the frames of a block, fills and empties at
// the block's ends and carries each stage's recursion in registers; none of
// that may change a single bit. A chain is used the way the circuits use it:
// frame by frame while it is ready, block by block while a glide runs.

#include "circuits/BigMuff227ClippingStage.h"
#include "circuits/BigMuff227OutputStage.h"
#include "circuits/BigMuff227SustainStage.h"
#include "circuits/BigMuff227ToneStage.h"
#include "circuits/IFZ5FirstDiode.h"
#include "circuits/IFZ5FirstStage.h"
#include "circuits/IFZ5GainStage.h"
#include "circuits/IFZ5SecondStage.h"
#include "circuits/IFZ5ToneStage.h"
#include "dsp/FrameChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace
{
constexpr float rate = 44100.0f;

// Shorter than the chain, one frame, odd sizes, nothing, a host-sized block.
constexpr int blockSizes[] = { 1, 2, 3, 0, 5, 7, 64, 513, 4, 1024, 6 };

template <typename Stage>
void prepareStage (Stage& stage)
{
    stage.setSampleRate (rate);
    if constexpr (std::is_base_of_v<OversamplingBase2, Stage>)
    {
        stage.setRequestedFactor (0);
        stage.loadFilters();
    }
    else
    {
        stage.updateCoefficients();
    }
}

/** One set of stages and the chain over them, run as the circuits run
    it (frame by frame while it is ready) or always block by block. */
template <typename... Stages>
struct StageSet
{
    std::tuple<Stages...> stages;
    FrameChain<Stages...> chain = std::apply ([] (auto&... s)
                                              { return FrameChain<Stages...> (s...); },
                                              stages);
    int framesChained = 0;

    StageSet()
    {
        std::apply ([] (auto&... s)
                    { (prepareStage (s), ...); },
                    stages);
    }

    void process (float* left, float* right, int n, bool mayChain)
    {
        const bool stereo = right != nullptr;

        if (! mayChain)
        {
            stereo ? chain.processStagesStereo (left, right, n) : chain.processStagesMono (left, n);
            return;
        }

        if (chain.isReady())
            framesChained += n;

        stereo ? chain.processStereo (left, right, n) : chain.processMono (left, n);
    }
};

/** Guitar-like input: decaying plucks, different on each channel, loud
    enough to drive the clippers to the ends of their tables. */
std::vector<float> plucks (int length, double frequency, double amplitude)
{
    std::vector<float> out ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const double t = (double) (i % 3000) / rate;
        out[(size_t) i] = (float) (amplitude * std::exp (-6.0 * t) * std::sin (2.0 * M_PI * frequency * (double) i / rate) + 0.01 * std::sin (0.37 * (double) i * (double) i));
    }
    return out;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b, size_t& firstDifference)
{
    for (firstDifference = 0; firstDifference < a.size(); ++firstDifference)
        if (std::memcmp (&a[firstDifference], &b[firstDifference], sizeof (float)) != 0)
            return false;
    return true;
}

/** Runs the same input through a chained set and a block-by-block set,
    with the knobs set at the start and turned half-way (through
    `setKnobs`, which starts a glide), and expects the same bits on both
    channels, or on the one. */
template <typename Set>
void expectChainMatchesStages (const std::function<void (Set&, bool turned)>& setKnobs, bool stereo)
{
    Set chained, staged;
    setKnobs (chained, false);
    setKnobs (staged, false);
    auto left = plucks (40000, 196.0, 1.5), right = plucks (40000, 293.7, 0.8);
    auto leftStaged = left, rightStaged = right;

    size_t offset = 0;
    for (int round = 0; offset < left.size(); ++round)
    {
        if (round == 12)
        {
            setKnobs (chained, true);
            setKnobs (staged, true);
        }

        for (int size : blockSizes)
        {
            const int n = (int) std::min ((size_t) size, left.size() - offset);
            chained.process (left.data() + offset, stereo ? right.data() + offset : nullptr, n, true);
            staged.process (leftStaged.data() + offset, stereo ? rightStaged.data() + offset : nullptr, n, false);
            offset += (size_t) n;
        }
    }

    EXPECT_GT (chained.framesChained, 20000) << "the chain must have carried most of the signal";
    EXPECT_GT (*std::max_element (left.begin(), left.end()), 0.05f) << "a silent chain would show nothing";

    size_t at = 0;
    EXPECT_TRUE (sameBits (left, leftStaged, at)) << "first differing frame " << at;
    if (stereo)
    {
        EXPECT_TRUE (sameBits (right, rightStaged, at)) << "first differing right frame " << at;
    }
}

using VintageStages = StageSet<IFZ5FirstStage, IFZ5GainStage, IFZ5FirstDiode, IFZ5SecondStage, IFZ5FirstDiode, IFZ5ToneStage>;
using TransStages = StageSet<BigMuff227SustainStage, BigMuff227ClippingStage, BigMuff227ClippingStage,
                             BigMuff227ToneStage, BigMuff227OutputStage>;

void setVintageKnobs (VintageStages& set, bool turned)
{
    auto& gain = std::get<1> (set.stages);
    auto& tone = std::get<5> (set.stages);
    gain.knob = turned ? 0.9f : 0.5f;
    tone.knob = turned ? 0.2f : 0.5f;
    tone.levelKnob = turned ? 0.7f : 0.5f;
    gain.updateCoefficients();
    tone.updateCoefficients();
}

void setTransKnobs (TransStages& set, bool turned)
{
    auto& sustain = std::get<0> (set.stages);
    auto& tone = std::get<3> (set.stages);
    auto& output = std::get<4> (set.stages);
    sustain.knob = turned ? 0.8f : 0.5f;
    tone.knob = turned ? 0.3f : 0.5f;
    output.knob = turned ? 0.9f : 0.5f;
    sustain.updateCoefficients();
    tone.updateCoefficients();
    output.updateCoefficients();
}
}

TEST (FrameChain, VintageStagesGiveTheBitsOfBlockByBlockInStereoAndMono)
{
    expectChainMatchesStages<VintageStages> (setVintageKnobs, true);
    expectChainMatchesStages<VintageStages> (setVintageKnobs, false);
}

TEST (FrameChain, TransStagesWithTheirInvertedOutputGiveTheBitsOfBlockByBlock)
{
    expectChainMatchesStages<TransStages> (setTransKnobs, true);
    expectChainMatchesStages<TransStages> (setTransKnobs, false);
}

TEST (FrameChain, IsReadyOnlyWithSettledCoefficientsAndClippersAtTheHostRate)
{
    TransStages set;
    auto& sustain = std::get<0> (set.stages);
    auto& clipper = std::get<2> (set.stages);
    std::vector<float> block (4096, 0.1f);

    // Freshly set coefficients still take one glide to settle.
    EXPECT_FALSE (set.chain.isReady());
    set.process (block.data(), nullptr, (int) block.size(), false);
    EXPECT_TRUE (set.chain.isReady());

    sustain.knob = 0.3f;
    sustain.updateCoefficients();
    EXPECT_FALSE (set.chain.isReady());
    set.process (block.data(), nullptr, 100, false);
    EXPECT_FALSE (set.chain.isReady()) << "the glide is still running";
    set.process (block.data(), nullptr, (int) block.size(), false);
    EXPECT_TRUE (set.chain.isReady());

    clipper.setRequestedFactor (1);
    clipper.loadFilters();
    EXPECT_FALSE (set.chain.isReady());
}

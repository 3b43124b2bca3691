// The floor of each circuit: what one second of audio at 48 kHz costs at
// least, given the arithmetic the circuit must do in the order it must do it.
//
// - clipperFloor<Stage>: one clipping stage kind's recursions at a factor,
//   stereo (both lanes of a pair) or mono, in one loop over the second (see
//   ClipperFloor.h), on the circuit benchmark's input: a 0.5-amplitude
//   220 Hz sine, scaled by the factor and the stage's gain as the stage
//   scales it.
// - hostStages<Circuit>: the circuit's host-rate stages (every stage but the
//   clippers) over the whole second, each in turn, in one call each.
// - circuitFloor<Circuit>: every clipper of the circuit and then its
//   host-rate stages in one timed pass: the floor the circuit benchmark is
//   compared with (compare.sh). Here each clipper's floor runs on what that
//   clipper is given in the circuit (the benchmark's sine through the stages
//   before it, taken once from the product's stages at that factor): the
//   limiter's branches, and so its cost, depend on the level, and a sine of
//   0.5 at the clipper's own gain is not the level the circuit gives it.
//
// Before a clipper floor is timed for the first time, its output over the
// whole second is compared with the product stage's, run in 512-sample
// blocks, mono and stereo, on the input it is timed on; any difference in
// any bit aborts the program. The counter "realtime" is seconds of audio per
// second, as in the circuit benchmark.

#include "ClipperFloor.h"

#include "circuits/BigMuff227Fuzz.h"
#include "circuits/BigMuffFuzz.h"
#include "circuits/IFZ5.h"
#include "circuits/PF.h"
#include "circuits/ToneBender.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;
constexpr int oneSecond = 48000;
constexpr int productBlock = 512;

const std::vector<float>& sourceSignal()
{
    static const std::vector<float> source = []
    {
        std::vector<float> s ((size_t) oneSecond);
        for (int i = 0; i < oneSecond; ++i)
            s[(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * 220.0 * i / rate));
        return s;
    }();
    return source;
}

/** Output buffers of one second, both channels. */
struct Outputs
{
    std::vector<float> left = std::vector<float> ((size_t) oneSecond), right = std::vector<float> ((size_t) oneSecond);
};

template <typename Floor>
void runFloor (const Floor& floor, int factorIndex, bool stereo, const float* in, Outputs& out) noexcept
{
    if (stereo)
        floor.run (clipper_floor::Stereo { in, in, out.left.data(), out.right.data() }, factorIndex, oneSecond);
    else
        floor.run (clipper_floor::Mono { in, out.left.data() }, factorIndex, oneSecond);
}

/** The product stage over the second in 512-sample blocks, from its state
    after loadFilters. */
template <typename Stage>
Outputs productOutput (int factorIndex, bool stereo, const std::vector<float>& in)
{
    Stage stage;
    stage.setSampleRate (rate);
    stage.setRequestedFactor (factorIndex);
    stage.loadFilters();

    Outputs out;
    out.left = in;
    out.right = in;

    for (int offset = 0; offset < oneSecond; offset += productBlock)
    {
        const int n = oneSecond - offset < productBlock ? oneSecond - offset : productBlock;
        if (stereo)
            stage.processStereo (out.left.data() + offset, out.right.data() + offset, n);
        else
            stage.processMono (out.left.data() + offset, n);
    }

    return out;
}

template <typename Stage, typename Floor>
void checkAgainstProduct (const Floor& floor, int factorIndex, bool stereo, const std::vector<float>& in, const char* name)
{
    Outputs fromFloor;
    runFloor (floor, factorIndex, stereo, in.data(), fromFloor);
    const Outputs fromStage = productOutput<Stage> (factorIndex, stereo, in);

    const auto differs = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        for (int i = 0; i < oneSecond; ++i)
            if (std::memcmp (&a[(size_t) i], &b[(size_t) i], sizeof (float)) != 0)
                return i;
        return -1;
    };

    const int left = differs (fromFloor.left, fromStage.left);
    const int right = stereo ? differs (fromFloor.right, fromStage.right) : -1;

    if (left >= 0 || right >= 0)
    {
        const int i = left >= 0 ? left : right;
        const auto& f = left >= 0 ? fromFloor.left : fromFloor.right;
        const auto& s = left >= 0 ? fromStage.left : fromStage.right;
        std::fprintf (stderr, "%s floor, factor index %d, %s: sample %d of the %s channel is %.9g, the stage gives %.9g\n", name,
                      factorIndex, stereo ? "stereo" : "mono", i, left >= 0 ? "first" : "second", (double) f[(size_t) i],
                      (double) s[(size_t) i]);
        std::abort();
    }
}

template <typename Stage, typename Floor>
void checkAgainstProduct (const Floor& floor, int factorIndex, const std::vector<float>& in, const char* name)
{
    checkAgainstProduct<Stage> (floor, factorIndex, false, in, name);
    checkAgainstProduct<Stage> (floor, factorIndex, true, in, name);
}

/** The floors of a clipping stage kind at factor index 0 ... 3, each
    checked against the stage on the sine when first asked for. */
template <typename Stage>
const auto& floorFor (int factorIndex, const char* name)
{
    using Floor = decltype (clipper_floor::floorOf<Stage> (rate, 0));

    static const std::array<Floor, 4> floors = [name]
    {
        const auto make = [name] (int index)
        {
            auto floor = clipper_floor::floorOf<Stage> (rate, index);
            checkAgainstProduct<Stage> (floor, index, sourceSignal(), name);
            return floor;
        };
        return std::array<Floor, 4> { make (0), make (1), make (2), make (3) };
    }();

    return floors[(size_t) factorIndex];
}

template <typename Stage>
constexpr bool isClipper = std::is_base_of_v<OversamplingBase2, Stage>;

/** Calls visit on every stage of a circuit, in signal order. */
template <typename Stages, typename Visit, std::size_t... i>
void forEachStage (Stages& stages, Visit&& visit, std::index_sequence<i...>)
{
    (visit (stages.template get<i>()), ...);
}

template <typename Stages, typename Visit>
void forEachStage (Stages& stages, Visit&& visit)
{
    forEachStage (stages, visit, std::make_index_sequence<Stages::count> {});
}

/** A circuit prepared as the circuit benchmark prepares it, its stages
    settled (every glide and ramp run out), for running its host-rate
    stages alone. */
template <typename Circuit>
struct HostStages
{
    Circuit circuit;
    Outputs buffer;

    explicit HostStages (int factorIndex)
    {
        circuit.prepare ({ rate, oneSecond, 0.5f, 0.5f, 0.5f, factorIndex });
        run (true);
        run (false);
    }

    void run (bool stereo) noexcept
    {
        std::copy (sourceSignal().begin(), sourceSignal().end(), buffer.left.begin());
        if (stereo)
            std::copy (sourceSignal().begin(), sourceSignal().end(), buffer.right.begin());

        float* left = buffer.left.data();
        float* right = buffer.right.data();

        forEachStage (circuit.stages, [=] (auto& stage)
                      {
                          if constexpr (! isClipper<std::decay_t<decltype (stage)>>)
                          {
                              if (stereo)
                                  stage.processStereo (left, right, oneSecond);
                              else
                                  stage.processMono (left, oneSecond);
                          } });
    }
};

/** What each clipper of a circuit is given over the second, in chain order:
    the sine through the product's stages before it at the factor, each
    stage run over the second in 512-sample blocks. */
template <typename Circuit>
std::vector<std::vector<float>> clipperInputs (int factorIndex)
{
    auto circuit = std::make_unique<Circuit>();
    circuit->prepare ({ rate, oneSecond, 0.5f, 0.5f, 0.5f, factorIndex });

    Outputs buffer;
    buffer.left = sourceSignal();
    buffer.right = sourceSignal();
    std::vector<std::vector<float>> inputs;

    forEachStage (circuit->stages, [&] (auto& stage)
                  {
                      if constexpr (isClipper<std::decay_t<decltype (stage)>>)
                          inputs.push_back (buffer.left);

                      for (int offset = 0; offset < oneSecond; offset += productBlock)
                      {
                          const int n = oneSecond - offset < productBlock ? oneSecond - offset : productBlock;
                          stage.processStereo (buffer.left.data() + offset, buffer.right.data() + offset, n);
                      } });

    return inputs;
}

template <typename Stage>
const char* nameOf();

template <>
const char* nameOf<BigMuffDiodeStageOS>()
{
    return "BigMuffDiodeStageOS";
}
template <>
const char* nameOf<PFDiodeStage>()
{
    return "PFDiodeStage";
}
template <>
const char* nameOf<BigMuff227ClippingStage>()
{
    return "BigMuff227ClippingStage";
}
template <>
const char* nameOf<IFZ5FirstDiode>()
{
    return "IFZ5FirstDiode";
}
template <>
const char* nameOf<ToneBenderDiodeStage>()
{
    return "ToneBenderDiodeStage";
}

void countAudio (benchmark::State& state)
{
    state.counters["realtime"] = benchmark::Counter ((double) oneSecond / rate * (double) state.iterations(), benchmark::Counter::kIsRate);
}

/** Arguments: factor index 0 ... 3, then 1 for stereo or 0 for mono. */
template <typename Stage>
void clipperFloor (benchmark::State& state)
{
    const int factorIndex = (int) state.range (0);
    const bool stereo = state.range (1) != 0;
    const auto& floor = floorFor<Stage> (factorIndex, nameOf<Stage>());
    Outputs out;

    for (auto _ : state)
    {
        runFloor (floor, factorIndex, stereo, sourceSignal().data(), out);
        benchmark::DoNotOptimize (out.left.data());
        benchmark::DoNotOptimize (out.right.data());
        benchmark::ClobberMemory();
    }

    countAudio (state);
}

/** Argument: 1 for stereo or 0 for mono. */
template <typename Circuit>
void hostStages (benchmark::State& state)
{
    const bool stereo = state.range (0) != 0;
    HostStages<Circuit> host (0);

    for (auto _ : state)
    {
        host.run (stereo);
        benchmark::DoNotOptimize (host.buffer.left.data());
        benchmark::ClobberMemory();
    }

    countAudio (state);
}

/** Arguments: factor index 0 ... 3, then 1 for stereo or 0 for mono. */
template <typename Circuit>
void circuitFloor (benchmark::State& state)
{
    const int factorIndex = (int) state.range (0);
    const bool stereo = state.range (1) != 0;
    HostStages<Circuit> host (factorIndex);
    const auto inputs = clipperInputs<Circuit> (factorIndex);
    Outputs out;

    // Every floor made, and checked on the input it is timed on, before the
    // timing starts.
    std::size_t k = 0;
    forEachStage (host.circuit.stages, [&] (auto& stage)
                  {
                      using Stage = std::decay_t<decltype (stage)>;
                      if constexpr (isClipper<Stage>)
                          checkAgainstProduct<Stage> (floorFor<Stage> (factorIndex, nameOf<Stage>()), factorIndex, inputs[k++], nameOf<Stage>()); });

    for (auto _ : state)
    {
        k = 0;
        forEachStage (host.circuit.stages, [&] (auto& stage)
                      {
                          using Stage = std::decay_t<decltype (stage)>;
                          if constexpr (isClipper<Stage>)
                              runFloor (floorFor<Stage> (factorIndex, nameOf<Stage>()), factorIndex, stereo, inputs[k++].data(), out); });
        host.run (stereo);
        benchmark::DoNotOptimize (out.left.data());
        benchmark::DoNotOptimize (host.buffer.left.data());
        benchmark::ClobberMemory();
    }

    countAudio (state);
}
}

#define ONDREL_FLOOR_CLIPPER(Stage) \
    BENCHMARK_TEMPLATE (clipperFloor, Stage)->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 0 } })->ArgNames ({ "factorIndex", "stereo" })->Unit (benchmark::kMillisecond)

ONDREL_FLOOR_CLIPPER (BigMuffDiodeStageOS);
ONDREL_FLOOR_CLIPPER (PFDiodeStage);
ONDREL_FLOOR_CLIPPER (BigMuff227ClippingStage);
ONDREL_FLOOR_CLIPPER (IFZ5FirstDiode);
ONDREL_FLOOR_CLIPPER (ToneBenderDiodeStage);

#define ONDREL_FLOOR_CIRCUIT(Circuit)                                                                               \
    BENCHMARK_TEMPLATE (hostStages, Circuit)->Arg (1)->Arg (0)->ArgName ("stereo")->Unit (benchmark::kMillisecond); \
    BENCHMARK_TEMPLATE (circuitFloor, Circuit)->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 0 } })->ArgNames ({ "factorIndex", "stereo" })->Unit (benchmark::kMillisecond)

ONDREL_FLOOR_CIRCUIT (BigMuffFuzz);
ONDREL_FLOOR_CIRCUIT (PF);
ONDREL_FLOOR_CIRCUIT (BigMuff227Fuzz);
ONDREL_FLOOR_CIRCUIT (IFZ5);
ONDREL_FLOOR_CIRCUIT (ToneBender);

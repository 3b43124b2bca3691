/*
 * Checks the diode lookup tables and the readers built on them. Each table is a byte image: a
 * header followed by floats in row-major order, with rows running along the input axis and columns
 * along the state axis. The tests check that these values solve the diode rule, as found by an
 * independent bisection. Readers follow one call order: set the rate, open a prefix, set the
 * oversampling index, then `updateCoefficients` loads the table and `commitTable` puts it in use.
 * A load can fail, be skipped when nothing changed, or run in the background through
 * `DiodeTableStore`, and in each case the table in use stays put until a successful commit.
 */
#include "dsp/BigMuff227TableReader.h"
#include "dsp/BigMuffTableReader.h"
#include "dsp/DiodeTableFormat.h"
#include "dsp/DiodeTableImages.h"
#include "dsp/DiodeTableStore.h"
#include "dsp/IFZ5TableReader.h"
#include "dsp/PFTableReader.h"
#include "dsp/ToneBenderTableReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace
{
// This is an absolute gap allowed between a stored float and the double root from the bisection.
constexpr double rootTolerance = 1e-7;

/** Plain bisection on the diode rule, independent of the generator's solver. */
double bisectRoot (double x, double s, double kr, double a, double v)
{
    // This is the diode rule written as f(y) = 0. The bisection keeps `low` where f is positive
    // and `high` otherwise, so it assumes f goes from positive to negative across the bracket.
    auto f = [&] (double y)
    { return x - y - kr * (y - s) - a * std::sinh (y / v); };
    // A bracket 20 wide halved 200 times narrows to neighbouring doubles well before the loop
    // ends, so the count is generous rather than tuned.
    double low = -10.0, high = 10.0;
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (low + high);
        (f (mid) > 0.0 ? low : high) = mid;
    }
    // The midpoint of the final bracket is returned as the root.
    return 0.5 * (low + high);
}

// The header is copied with memcpy rather than cast in place, so it can be read whatever the
// alignment of the byte buffer.
DiodeTableFormat::Header headerOf (const std::vector<unsigned char>& image)
{
    DiodeTableFormat::Header header;
    std::memcpy (&header, image.data(), sizeof (header));
    return header;
}

const float* valuesOf (const std::vector<unsigned char>& image)
{
    // The float values start right after the fixed-size header, at `headerBytes`.
    return reinterpret_cast<const float*> (image.data() + DiodeTableFormat::headerBytes);
}

TEST (DiodeTableNames, DropTheFractionOfTheRateInKilohertz)
{
    // The rate enters the name as whole kilohertz with the fraction dropped: 44100 gives 44, 88200
    // gives 88 and 176400 gives 176.
    const std::pair<float, const char*> cases[] = { { 44100.0f, "BFZD1Output44.dat" }, { 48000.0f, "BFZD1Output48.dat" }, { 88200.0f, "BFZD1Output88.dat" }, { 176400.0f, "BFZD1Output176.dat" }, { 352800.0f, "BFZD1Output352.dat" }, { 384000.0f, "BFZD1Output384.dat" } };
    for (auto [rate, name] : cases)
        EXPECT_EQ (DiodeTableFormat::tableName ("BFZD1", rate, false), name);

    // The curve form (last argument true) carries no rate in its name, so the rate passed here is
    // 0.
    EXPECT_EQ (DiodeTableFormat::tableName ("ZFZD1", 0.0f, true), "ZFZD1Output.dat");
}

TEST (DiodeTableImages, HeadersAndSizesFollowTheFormat)
{
    const auto* image = DiodeTableImages::find ("VFZD1", 88200.0f);
    ASSERT_NE (image, nullptr);
    // 513 × 513 = 263169 floats at 4 bytes each makes 1052676 bytes, so the header takes the
    // remaining 164. The curve below agrees: 8193 × 4 = 32772, and 32772 + 164 = 32936.
    EXPECT_EQ (image->size(), 1052840u);
    const auto h = headerOf (*image);
    EXPECT_STREQ (h.name, "VFZD1Output88.dat");
    EXPECT_EQ (h.version, 1);
    EXPECT_EQ (h.rate, 88200.0f);
    EXPECT_EQ (h.rows, 513);
    EXPECT_EQ (h.columns, 513);
    EXPECT_EQ (h.valueCount, 263169);
    EXPECT_EQ (h.inputMin, -4.5f);
    EXPECT_EQ (h.inputMax, 4.5f);
    EXPECT_EQ (h.stateMin, -1.0f);
    EXPECT_EQ (h.stateMax, 1.0f);

    // The curve prefix ignores the rate asked for: 12345 still finds the one rate-less image,
    // whose header rate is 0 and which has a single column.
    const auto* curve = DiodeTableImages::find ("ZFZD1", 12345.0f);
    ASSERT_NE (curve, nullptr);
    EXPECT_EQ (curve->size(), 32936u);
    const auto c = headerOf (*curve);
    EXPECT_STREQ (c.name, "ZFZD1Output.dat");
    EXPECT_EQ (c.rate, 0.0f);
    EXPECT_EQ (c.rows, 8193);
    EXPECT_EQ (c.columns, 1);
    EXPECT_EQ (c.stateMin, 0.0f);

    EXPECT_EQ (DiodeTableImages::find ("XXXXX", 44100.0f), nullptr);
    // Repeated finds return the same pointer, so an image is kept once rather than rebuilt on each
    // call.
    EXPECT_EQ (DiodeTableImages::find ("BFZD1", 44100.0f), DiodeTableImages::find ("BFZD1", 44100.0f));
}

TEST (DiodeTableImages, TablesAreOddMonotonicAndBounded)
{
    const std::pair<const char*, float> bounds[] = { { "BFZD1", 1.33f }, { "TFZD1", 0.47f }, { "SFZD1", 1.59f }, { "VFZD1", 0.51f } };

    for (auto [prefix, bound] : bounds)
    {
        const auto& image = *DiodeTableImages::find (prefix, 44100.0f);
        const float* t = valuesOf (image);
        // Row 256 and column 256 are the midpoints of the symmetric axes, input 0 and state 0,
        // where the output must be exactly zero.
        EXPECT_EQ (t[256 * 513 + 256], 0.0f) << prefix;

        for (int i = 0; i < 513; ++i)
            for (int j = 0; j < 513; ++j)
            {
                const float v = t[i * 513 + j];
                // This is exact odd symmetry: point (i, j) is the negation of its mirror (512 − i,
                // 512 − j) through the centre.
                ASSERT_EQ (v, -t[(512 - i) * 513 + (512 - j)]) << prefix << " " << i << " " << j;
                ASSERT_LT (std::abs (v), bound) << prefix;
                if (i > 0)
                {
                    // Each state column must be non-decreasing as the input row rises.
                    ASSERT_GE (v, t[(i - 1) * 513 + j]) << prefix << " " << i << " " << j;
                }
            }
    }
}

TEST (DiodeTableImages, ValuesAreTheRootOfTheDiodeRule)
{
    // The grid is sampled rather than read in full: every rows/37-th row (13 for 513 rows) and
    // every 29th column, at the lowest and highest canonical rates.
    for (const auto& circuit : DiodeTableFormat::circuits)
    {
        for (float rate : { 44100.0f, 384000.0f })
        {
            const auto& image = *DiodeTableImages::find (circuit.prefix, rate);
            const auto h = headerOf (image);
            const float* t = valuesOf (image);
            // The state coupling scales with the table's rate. Where the header rate is 0, as for
            // the curve, kr is 0 and the rule loses its state term.
            const double kr = circuit.timeConstant * (double) h.rate;

            for (int i = 0; i < h.rows; i += h.rows / 37)
                for (int j = 0; j < h.columns; j += 29)
                {
                    // Row i maps linearly onto the input axis. For example, row 13 of 513 on
                    // −4.5…4.5 gives −4.5 + 13 × 9/512 = −4.271484375.
                    const double x = h.inputMin + i * (double) (h.inputMax - h.inputMin) / (h.rows - 1);
                    // A one-column table has no state axis, so the state is taken as 0.
                    const double s = h.columns > 1 ? h.stateMin + j * (double) (h.stateMax - h.stateMin) / (h.columns - 1) : 0.0;
                    const double root = bisectRoot (x, s, kr, circuit.saturationCurrent, circuit.thermalVoltage);
                    ASSERT_NEAR (t[i * h.columns + j], root, rootTolerance) << circuit.prefix << " " << rate << " " << i << " " << j;
                }
        }
    }
}

// Comparing representations tells −0.0 from 0.0 and lets a NaN equal the same NaN, where == would
// do neither.
bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

// This wraps the standard open sequence. The table only becomes active at the final `commitTable`,
// after `updateCoefficients` has loaded it.
template <typename Reader>
Reader openedReader (float rate, int index, const char* prefix)
{
    Reader reader;
    reader.setSampleRate (rate);
    reader.openTable (prefix, false);
    reader.setOversamplingIndex (index);
    reader.updateCoefficients();
    reader.commitTable();
    return reader;
}

TEST (DiodeTableReader, ChoosesTheEffectiveRateByHostRateAndFactor)
{
    // The effective rate is the host rate times 2^index, capped at 384000. For example, 48000 × 8
    // = 384000 exactly, while 96000 × 8 and 192000 × 4 both reach 768000 and are held at 384000.
    const struct
    {
        float host;
        int index;
        float expected;
    } cases[] = {
        { 44100.0f, 0, 44100.0f },
        { 44100.0f, 3, 352800.0f },
        { 48000.0f, 3, 384000.0f },
        { 96000.0f, 3, 384000.0f },
        { 192000.0f, 2, 384000.0f },
        { 192000.0f, 3, 384000.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (openedReader<BigMuffTableReader> (c.host, c.index, "BFZD1").getLoadedRate(), c.expected) << c.host;
}

TEST (DiodeTableReader, BilinearLookupHitsGridPointsAndClampsAtTheEdges)
{
    auto reader = openedReader<PFTableReader> (44100.0f, 0, "SFZD1");
    const auto& image = *DiodeTableImages::find ("SFZD1", 44100.0f);
    const float* t = valuesOf (image);

    // This is row 300 on the −4.5…4.5 axis: −4.5 + 300 × 9/512 = 0.7734375, which is a grid point,
    // so no interpolation is involved.
    double x = -4.5 + 300 * (9.0 / 512.0);
    reader.clearState();
    double y = x;
    reader.processSample (&y);
    EXPECT_NEAR (y, t[300 * 513 + 256], 1e-6); // state 0 is the centre column

    // Far beyond the axis: the last row, no extrapolation; the state carries over.
    double big = 50.0;
    reader.processSample (&big);
    // The expected value takes the state as the previous output on a −2…2 axis of 512 steps, so
    // state 0 lands on column 256. The input of 50 is clamped to row 512, and the result is
    // interpolated between columns j and j + 1.
    const double state = (2.0 + y) * (512.0 / 4.0);
    const int j = (int) state;
    const double fv = state - j;
    EXPECT_NEAR (big, t[512 * 513 + j] * (1.0 - fv) + t[512 * 513 + j + 1] * fv, 1e-6);

    // Once the state is cleared, input 0 reads the table centre, which is 0.
    reader.clearState();
    double zero = 0.0;
    reader.processSample (&zero);
    EXPECT_NEAR (zero, 0.0, 1e-7);
}

TEST (DiodeTableReader, ChannelsKeepSeparateState)
{
    auto stereo = openedReader<IFZ5TableReader> (48000.0f, 1, "VFZD1");
    auto mono = openedReader<IFZ5TableReader> (48000.0f, 1, "VFZD1");

    // The left output of a stereo pair must match a mono run on the same input exactly, so the
    // right channel never reaches the left channel's state.
    for (int n = 0; n < 200; ++n)
    {
        double left = 3.0 * std::sin (0.1 * n), right = -2.0 * std::cos (0.23 * n), alone = left;
        stereo.processSamplePair (&left, &right);
        mono.processSample (&alone);
        ASSERT_EQ (left, alone) << n;
    }
}

TEST (DiodeTableReader, APairLookupIsTwoSingleLookupsBitForBitUpToAndBeyondTheEdges)
{
    auto reader = openedReader<PFTableReader> (44100.0f, 0, "SFZD1");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Grid points, cell interiors, both ends of both axes and past them,
    // infinities and NaN, in the input and in the state.
    const double values[] = { 0.0, -0.0, 0.3, -1.7, 4.5 - 9.0 / 512.0, 4.5, -4.5, 4.49999, 7.0, -7.0, 2.0, -2.0, 2.5, inf, -inf, nan };
    // The states include values beyond ±2 as well as infinities and NaN, so clamping of the state
    // axis is exercised as well as clamping of the input axis.
    const double states[] = { 0.0, 0.7, -1.99, 2.0, -2.0, 3.0, -inf, nan };

    for (double left : values)
        for (double right : values)
            for (double state : states)
            {
                // `single` is a copy of `pair`, so both paths start from identical state. The
                // right state is set to −0.5 × the left state so that crossed channels would show
                // up.
                auto pair = reader.beginRun();
                pair.state[0] = state;
                pair.state[1] = -0.5 * state;
                auto single = pair;

                const DoublePair y = Diode2TableReader::lookupPair (pair, DoublePair::of (left, right));
                const double expectedLeft = Diode2TableReader::lookup (single, left, 0);
                const double expectedRight = Diode2TableReader::lookup (single, right, 1);

                ASSERT_TRUE (sameBits (y.first(), expectedLeft)) << left << " " << right << " " << state;
                ASSERT_TRUE (sameBits (y.second(), expectedRight)) << left << " " << right << " " << state;
                ASSERT_TRUE (sameBits (pair.state[0], single.state[0]) && sameBits (pair.state[1], single.state[1]));
                // Every output must stay finite, even for infinite or NaN inputs and states.
                ASSERT_TRUE (std::isfinite (y.first()) && std::isfinite (y.second()));
            }
}

TEST (DiodeTableReader, CubicCurveLookupAndItsEdges)
{
    auto reader = openedReader<ToneBenderTableReader> (44100.0f, 0, "ZFZD1");
    // The curve has 8193 points over −4.5…4.5, a step of 9/8192.
    const float* t = valuesOf (*DiodeTableImages::find ("ZFZD1", 0.0f));
    auto look = [&] (double x)
    { reader.processSample (&x); return x; };

    EXPECT_EQ (look (-4.5), t[0]);
    EXPECT_EQ (look (-9.0), t[0]);
    // Just below 4.5 is point 8191, and inputs beyond that also read t[8191], not the last point,
    // t[8192].
    EXPECT_EQ (look (4.5 - 9.0 / 8192.0), t[8191]);
    EXPECT_EQ (look (10.0), t[8191]);
    // Point 4000 sits at −4.5 + 4000 × 9/8192 ≈ −0.106. The cubic passes through grid points to
    // within 1e-7.
    EXPECT_NEAR (look (-4.5 + 4000 * 9.0 / 8192.0), t[4000], 1e-7);
    EXPECT_NEAR (look (0.0), 0.0, 1e-7);
}

TEST (DiodeTableReader, LoadsOnlyOnChangeAndSwapsBuffers)
{
    // This reader counts calls to `loadTable` and keeps the pointer each load produced.
    struct CountingReader : BigMuff227TableReader
    {
        bool loadTable (const char* prefix, float rate, const float*& values) override
        {
            ++loads;
            const bool loaded = BigMuff227TableReader::loadTable (prefix, rate, values);
            lastValues = values;
            return loaded;
        }
        int loads = 0;
        const float* lastValues = nullptr;
    };

    CountingReader reader;
    reader.setSampleRate (44100.0f);
    reader.openTable ("TFZD1", false);
    reader.updateCoefficients();
    reader.commitTable();
    const float* first = reader.getActiveTable();
    // A second update with nothing changed loads nothing, so the count stays at 1.
    reader.updateCoefficients();
    EXPECT_EQ (reader.loads, 1);

    // Index 1 doubles the effective rate to 88200, which is a new table and so a second load.
    reader.setOversamplingIndex (1);
    reader.updateCoefficients();
    EXPECT_EQ (reader.loads, 2);
    EXPECT_NE (reader.lastValues, first);
    EXPECT_EQ (reader.getActiveTable(), first); // a load leaves the table in use until the commit
    reader.commitTable();
    EXPECT_EQ (reader.getActiveTable(), reader.lastValues);
}

TEST (DiodeTableReader, AFailedLoadKeepsTheTableInUseAndIsNotRetried)
{
    // Loads succeed only at 44100.
    struct FailingReader : BigMuffTableReader
    {
        bool loadTable (const char* prefix, float rate, const float*& values) override
        {
            ++attempts;
            return rate == 44100.0f && BigMuffTableReader::loadTable (prefix, rate, values);
        }
        int attempts = 0;
    };

    FailingReader reader;
    reader.setSampleRate (44100.0f);
    reader.openTable ("BFZD1", false);
    reader.updateCoefficients();
    reader.commitTable();
    double before = 2.0;
    reader.processSample (&before);

    // Index 2 asks for 176400, which this reader refuses. The commit then keeps the old table, and
    // the update after it does not try again, leaving two attempts in all.
    reader.setOversamplingIndex (2);
    reader.updateCoefficients();
    reader.commitTable();
    reader.updateCoefficients();
    EXPECT_EQ (reader.attempts, 2);

    reader.clearState();
    double after = 2.0;
    reader.processSample (&after);
    // Equal outputs for the same input from cleared state show that the 44100 table is still in
    // use.
    EXPECT_EQ (before, after);
}

TEST (DiodeTableReader, AForeignPrefixGivesTheSilentStandbyTable)
{
    // A prefix this reader does not accept gives a stand-by table: no values, 2 rows, and output 0
    // for any input.
    auto reader = openedReader<BigMuffTableReader> (44100.0f, 0, "TFZD1");
    EXPECT_EQ (reader.getTableSize(), 0);
    EXPECT_EQ (reader.getRows(), 2);
    double x = 3.0;
    reader.processSample (&x);
    EXPECT_EQ (x, 0.0);

    // The curve reader likewise rejects a two-dimensional prefix, reports false and outputs 0.
    ToneBenderTableReader curve;
    EXPECT_FALSE (curve.openTable ("BFZD1", false));
    double y = 1.0;
    curve.processSample (&y);
    EXPECT_EQ (y, 0.0);
}

TEST (DiodeTableReader, NonCanonicalRatesGetTheirOwnTable)
{
    // Rates outside the canonical list are not rounded to a neighbour. Each one gets a table whose
    // header rate and name match it exactly.
    for (float rate : { 32000.0f, 64000.0f, 22050.0f })
    {
        auto reader = openedReader<BigMuffTableReader> (rate, 0, "BFZD1");
        EXPECT_EQ (reader.getLoadedRate(), rate);
        double x = 1.0;
        reader.processSample (&x);
        EXPECT_GT (x, 0.01) << rate;

        const auto h = headerOf (*DiodeTableImages::find ("BFZD1", rate));
        EXPECT_EQ (h.rate, rate);
        EXPECT_EQ (std::string (h.name), DiodeTableFormat::tableName ("BFZD1", rate, false));
    }
}
}

namespace
{
TEST (DiodeTableReader, AStandbyTableMakesWayForTheRealOne)
{
    // The stand-by copies are tiny; opening the reader's own prefix later must
    // give full-size copies rather than loading a table into the small ones.
    BigMuffTableReader reader;
    reader.setSampleRate (44100.0f);
    reader.openTable ("TFZD1", false);
    reader.openTable ("BFZD1", false);
    reader.updateCoefficients();
    reader.commitTable();
    double x = 1.0;
    reader.processSample (&x);
    // An output above 0.01 shows that the real table, not the silent stand-by, is in use.
    EXPECT_GT (x, 0.01);
}
}

namespace
{
// Polling advances in steps of 2 ms, so this cap allows at most 10000 polls.
constexpr int pollLimitMs = 20000;

/** Polls a reader's load in flight until it is complete (the store's
    builder makes the table meanwhile). */
template <typename Reader>
bool finishWhenMade (Reader& reader)
{
    // `waited` counts only the time spent sleeping, not the time spent in `finishLoading`.
    for (int waited = 0; waited < pollLimitMs; waited += 2)
    {
        if (reader.finishLoading (false))
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return false;
}

TEST (DiodeTableReader, ReadersShareTheStoresValuesInsteadOfCopyingThem)
{
    // Both readers land at 48000 × 8 = 384000 and point straight into that image, so their
    // pointers are equal.
    auto first = openedReader<BigMuff227TableReader> (48000.0f, 3, "TFZD1");
    auto second = openedReader<BigMuff227TableReader> (48000.0f, 3, "TFZD1");
    const auto curveFirst = openedReader<ToneBenderTableReader> (44100.0f, 0, "ZFZD1");
    // The curve ignores the rate, so readers at 44100 and at 96000 × 4 share the one curve image.
    const auto curveSecond = openedReader<ToneBenderTableReader> (96000.0f, 2, "ZFZD1");

    EXPECT_EQ (first.getActiveTable(), valuesOf (*DiodeTableImages::find ("TFZD1", 384000.0f)));
    EXPECT_EQ (second.getActiveTable(), first.getActiveTable());
    EXPECT_EQ (curveFirst.getActiveTable(), valuesOf (*DiodeTableImages::find ("ZFZD1", 0.0f)));
    EXPECT_EQ (curveSecond.getActiveTable(), curveFirst.getActiveTable());
}

TEST (DiodeTableReader, InTheBackgroundTheTableInUseStaysUntilTheNewOneIsMadeAndCommitted)
{
    // 47 kHz at 2x: a table of its own, which no other test of this program asks for.
    constexpr float hostRate = 47000.0f;
    auto reader = openedReader<IFZ5TableReader> (hostRate, 0, "VFZD1");
    const float* inUse = reader.getActiveTable();
    ASSERT_NE (inUse, nullptr);

    // While the Hold is alive, the store's builder does not start, so the load must still be in
    // flight after the commit below.
    auto hold = std::make_unique<DiodeTableStore::Hold>();
    reader.setLoadsInBackground (true);
    reader.setOversamplingIndex (1);
    reader.updateCoefficients();
    reader.commitTable();

    EXPECT_TRUE (reader.isLoadInFlight());
    EXPECT_FALSE (reader.finishLoading (false));
    EXPECT_EQ (reader.getActiveTable(), inUse);
    // The loaded rate already reports the requested 94000, even though the active table is still
    // the old one.
    EXPECT_EQ (reader.getLoadedRate(), 2.0f * hostRate);

    // Releasing the Hold lets the builder make the table, which the polling then picks up.
    hold.reset();
    ASSERT_TRUE (finishWhenMade (reader));
    EXPECT_EQ (reader.getActiveTable(), inUse); // made and checked, not yet committed
    reader.commitTable();

    EXPECT_EQ (reader.getActiveTable(), valuesOf (*DiodeTableImages::find ("VFZD1", 2.0f * hostRate)));
    EXPECT_FALSE (reader.isLoadInFlight());
}

TEST (DiodeTableReader, AFailedLoadInTheBackgroundKeepsTheTableInUse)
{
    struct RefusingReader : PFTableReader
    {
        bool loadTable (const char* prefix, float rate, const float*& values) override
        {
            // Every rate except 43000 is refused.
            return rate == 43000.0f && PFTableReader::loadTable (prefix, rate, values);
        }
    };

    RefusingReader reader;
    reader.setSampleRate (43000.0f);
    reader.openTable ("SFZD1", false);
    reader.updateCoefficients();
    reader.commitTable();
    const float* inUse = reader.getActiveTable();
    ASSERT_NE (inUse, nullptr);

    reader.setLoadsInBackground (true);
    reader.setOversamplingIndex (3);
    reader.updateCoefficients();
    // Index 3 asks for 344000. The refused load still counts as finished for the poll, and the
    // commit after it keeps the old table.
    ASSERT_TRUE (finishWhenMade (reader));
    reader.commitTable();

    EXPECT_EQ (reader.getActiveTable(), inUse);
    EXPECT_EQ (reader.getLoadedRate(), 8.0f * 43000.0f);
}

TEST (DiodeTableStore, AThreadThatWaitsMakesATableTheHeldBuilderHasNotStarted)
{
    // With the builder held, the entry starts out not ready. `wait` makes the table on the calling
    // thread instead.
    const DiodeTableStore::Hold hold;
    const auto* entry = DiodeTableStore::request ("BFZD1", 41000.0f);
    ASSERT_NE (entry, nullptr);
    EXPECT_FALSE (entry->isReady());

    EXPECT_TRUE (DiodeTableStore::wait (*entry));
    EXPECT_TRUE (entry->isReady());
    EXPECT_EQ (headerOf (entry->image()).rate, 41000.0f);
    // The same prefix and rate return the same entry. An unknown prefix or a rate of 0 returns
    // null.
    EXPECT_EQ (DiodeTableStore::request ("BFZD1", 41000.0f), entry);
    EXPECT_EQ (DiodeTableStore::request ("XXXXX", 41000.0f), nullptr);
    EXPECT_EQ (DiodeTableStore::request ("BFZD1", 0.0f), nullptr);
}
}

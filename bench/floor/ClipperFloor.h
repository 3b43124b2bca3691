#pragma once

// The floor of a clipping stage: its recursions over a whole run of audio in
// one loop, with nothing else. Per host sample at factor F the stage scales
// the input, and per sub-sample it takes one step of the interpolation
// filter (the input zero-stuffed), the limiter, one lookup of the diode
// table with its state, and one step of the decimation filter, keeping
// sub-sample 0. Each of those is formed here with exactly the operations,
// in exactly the order, of the stage (DiodeClippingStage, OversamplingHistory,
// OpampLimiter and the table readers), so the output is the stage's bit for
// bit; what is left out is everything around them: blocks, the stagger
// filling and draining per block, ring heads, the filters' two-copy stores,
// reloading the table run and the heads per block, and the virtual calls.

#include "circuits/DiodeClippingStage.h"
#include "dsp/Diode1TableReader.h"
#include "dsp/Diode2TableReader.h"
#include "dsp/DoublePair.h"
#include "dsp/GridPosition.h"
#include "dsp/Inlining.h"
#include "dsp/OpampLimiter.h"
#include "dsp/OversamplingCoefficients.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace clipper_floor
{
/** A value in every lane: one channel (double) or both (DoublePair). */
template <typename Value>
ONDREL_ALWAYS_INLINE Value all (double v) noexcept
{
    if constexpr (std::is_same_v<Value, double>)
        return v;
    else
        return DoublePair::both (v);
}

/** One channel: read as the stage reads its block, written as it writes. */
struct Mono
{
    const float* in;
    float* out;

    using Value = double;
    ONDREL_ALWAYS_INLINE Value read (int i) const noexcept { return (double) in[i]; }
    ONDREL_ALWAYS_INLINE void write (int i, Value v) const noexcept { out[i] = (float) v; }
};

/** Both channels, one lane each. */
struct Stereo
{
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;

    using Value = DoublePair;
    ONDREL_ALWAYS_INLINE Value read (int i) const noexcept { return DoublePair::of ((double) inLeft[i], (double) inRight[i]); }
    ONDREL_ALWAYS_INLINE void write (int i, Value v) const noexcept { v.storeFloats (outLeft + i, outRight + i); }
};

/** The two-variable diode table with its state kept by the caller (in a
    register): the reader's lookup, term for term. */
struct TwoVariableTable
{
    const float* table;
    double inputOffset, inputScale, stateOffset, stateScale;
    int lastRow, lastColumn, columns;

    static TwoVariableTable of (const Diode2TableReader::Run& run) noexcept
    {
        return { run.table, run.inputOffset, run.inputScale, run.stateOffset, run.stateScale, run.lastRow, run.lastColumn, run.columns };
    }

    ONDREL_ALWAYS_INLINE double lookup (double x, double& state) const noexcept
    {
        const float* t = table;
        const auto u = GridPosition::locate ((inputOffset + x) * inputScale, lastRow);
        const auto v = GridPosition::locate ((stateOffset + state) * stateScale, lastColumn);
        const double fu = u.fraction, fv = v.fraction;

        const double y = t[u.low * columns + v.low] * (1.0 - fu) * (1.0 - fv) + t[u.high * columns + v.low] * fu * (1.0 - fv) + t[u.low * columns + v.high] * (1.0 - fu) * fv + t[u.high * columns + v.high] * fu * fv;
        state = y;
        return y;
    }

    ONDREL_ALWAYS_INLINE DoublePair lookup (DoublePair x, DoublePair& state) const noexcept
    {
        const float* t = table;
        const auto u = GridPositionPair::locate ((DoublePair::both (inputOffset) + x) * DoublePair::both (inputScale), lastRow);
        const auto v = GridPositionPair::locate ((DoublePair::both (stateOffset) + state) * DoublePair::both (stateScale), lastColumn);

        const int n = columns;
        const auto at = [t, n] (const int* rows, const int* cols)
        { return DoublePair::ofFloats (t + rows[0] * n + cols[0], t + rows[1] * n + cols[1]); };

        const DoublePair one = DoublePair::both (1.0), fu = u.fraction, fv = v.fraction;
        const DoublePair y = at (u.low, v.low) * (one - fu) * (one - fv) + at (u.high, v.low) * fu * (one - fv) + at (u.low, v.high) * (one - fu) * fv + at (u.high, v.high) * fu * fv;
        state = y;
        return y;
    }
};

/** The one-variable curve: no state; the reader's own static lookup. */
struct OneVariableCurve
{
    Diode1TableReader::Run run;

    template <typename Value>
    ONDREL_ALWAYS_INLINE Value lookup (Value x, Value&) const noexcept
    {
        if constexpr (std::is_same_v<Value, double>)
            return Diode1TableReader::lookup (run, x);
        else
            return Diode1TableReader::lookupPair (run, x);
    }
};

/** The coefficients of one factor's filters, b0 ... b7 and a0 ... a14, in
    every lane. */
template <typename Value>
struct Coefficients
{
    Value b[8];
    Value a[15];

    explicit Coefficients (int factorIndex) noexcept
    {
        const auto& set = OversamplingCoefficients::sets[factorIndex - 1];
        for (int k = 0; k < 8; ++k)
            b[k] = all<Value> (set.numerator[(std::size_t) k]);
        for (int k = 0; k < 15; ++k)
            a[k] = all<Value> (set.denominator[(std::size_t) k]);
    }
};

/** The feedback of a filter step and the denormal offset: y1 is the last
    output (in a register), older[-k] the output k steps ago for k = 2 ... 14. */
template <typename Value>
ONDREL_ALWAYS_INLINE Value closeStep (Value acc, Value y1, const Value* older, const Value* a) noexcept
{
    acc = acc - a[1] * y1 - a[2] * older[-2] - a[3] * older[-3] - a[4] * older[-4] - a[5] * older[-5] - a[6] * older[-6] - a[7] * older[-7] - a[8] * older[-8] - a[9] * older[-9] - a[10] * older[-10] - a[11] * older[-11] - a[12] * older[-12] - a[13] * older[-13] - a[14] * older[-14];

    const Value offset = all<Value> (1e-20);
    return (acc + offset) - offset;
}

/** The interpolation numerator at phase k of a frame of F sub-samples: pairs
    j = 0 ... 7 left to right, only the taps the zero-stuffing can leave
    non-zero. Tap j at phase k is the input of frame (j - k) / F ago, so the
    history is the last frames' inputs, frames[m] m frames ago. */
template <int F, int k, int j, bool started, typename Value>
ONDREL_ALWAYS_INLINE Value upNumerator (Value acc, const Value* frames, const Value* b) noexcept
{
    if constexpr (j > 7)
    {
        return acc;
    }
    else
    {
        constexpr bool low = j % F == k;
        constexpr bool high = j != 7 && (14 - j) % F == k;

        if constexpr (! low && ! high)
        {
            return upNumerator<F, k, j + 1, started> (acc, frames, b);
        }
        else
        {
            Value term;
            if constexpr (low && high)
                term = b[j] * (frames[(j - k) / F] + frames[(14 - j - k) / F]);
            else if constexpr (low)
                term = b[j] * frames[(j - k) / F];
            else
                term = b[j] * frames[(14 - j - k) / F];

            if constexpr (started)
                return upNumerator<F, k, j + 1, true> (acc + term, frames, b);
            else
                return upNumerator<F, k, j + 1, true> (term, frames, b);
        }
    }
}

/** The decimation numerator, every tap: b0 (x0 + x14) + ... + b6 (x6 + x8)
    + b7 x7, left to right; x0 is the new input, older[-k] the input k steps ago. */
template <typename Value>
ONDREL_ALWAYS_INLINE Value downNumerator (Value x0, const Value* older, const Value* b) noexcept
{
    return b[0] * (x0 + older[-14]) + b[1] * (older[-1] + older[-13]) + b[2] * (older[-2] + older[-12]) + b[3] * (older[-3] + older[-11]) + b[4] * (older[-4] + older[-10]) + b[5] * (older[-5] + older[-9]) + b[6] * (older[-6] + older[-8]) + b[7] * older[-7];
}

/** Sub-samples between two rewinds of the histories: few enough for the
    three histories to stay in the first-level cache. */
constexpr int period = 512;

/** The values of one recursion, oldest first, in one contiguous run: a step
    appends at the end and reads its predecessors at fixed offsets back from
    it. At the start of every period the last 14 move back to the front. */
template <typename Value, int capacity>
struct History
{
    alignas (16) Value values[(std::size_t) capacity];

    History() noexcept
    {
        for (auto& v : values)
            v = all<Value> (0.0);
    }

    /** The start of a history that is all zeros. */
    Value* start() noexcept { return values + 14; }

    /** Moves the 14 values before end to the front; returns the new end. */
    Value* rewind (const Value* end) noexcept
    {
        std::memmove (values, end - 14, 14 * sizeof (Value));
        return values + 14;
    }
};

/** The recursions of one oversampled run. Sub-sample t is interpolated at
    pass t, limited and looked up at pass t + shapeLag and decimated at pass
    t + decimateLag, so the three chains are in flight together; between
    passes the values wait in registers.

    In mono the two filters share their coefficients, and once the stagger
    is full both step at every pass: their feedback sums then run side by
    side in the two lanes of a pair (interpolation first, decimation second),
    each lane the same operations in the same order as alone, with one
    history of pairs. While the stagger fills and drains each filter steps
    alone, on its own history. */
template <int F, typename Io, typename Shape, int shapeLag, int decimateLag>
class Oversampled
{
public:
    using Value = typename Io::Value;
    static constexpr int inputFrames = 14 / F + 1; // frames the interpolation numerator reaches back

    static constexpr bool paired = std::is_same_v<Value, double>;

    Oversampled (Io ioToUse, const Shape& shapeToUse, int factorIndex, double gain) noexcept
        : io (ioToUse),
          shape (shapeToUse),
          coefficients (factorIndex),
          pairCoefficients (factorIndex),
          inputScale (all<Value> ((double) F)),
          inputGain (all<Value> (gain))
    {
    }

    /** The whole run from cleared state: the stagger fills once, runs
        steadily frame by frame and drains once. */
    void run (int numFrames) noexcept
    {
        Loop loop;
        loop.upEnd = up.start();
        loop.downInputsEnd = downInputs.start();
        loop.downEnd = down.start();

        constexpr int fillingFrames = (decimateLag + F - 1) / F;
        const int filling = numFrames < fillingFrames ? numFrames : fillingFrames;

        for (int i = 0; i < filling; ++i)
            frame<false> (loop, i, std::make_integer_sequence<int, F> {});

        constexpr int framesPerPeriod = period / F;

        if constexpr (paired)
        {
            if (filling < numFrames)
                joinHistories (loop);

            for (int i = filling; i < numFrames;)
            {
                loop.pairsEnd = pairs.rewind (loop.pairsEnd);
                loop.downInputsEnd = downInputs.rewind (loop.downInputsEnd);
                const int last = numFrames - i < framesPerPeriod ? numFrames : i + framesPerPeriod;
                for (; i < last; ++i)
                    pairedFrame (loop, i, std::make_integer_sequence<int, F> {});
            }

            if (filling < numFrames)
                splitHistories (loop);
        }
        else
        {
            for (int i = filling; i < numFrames;)
            {
                rewind (loop);
                const int last = numFrames - i < framesPerPeriod ? numFrames : i + framesPerPeriod;
                for (; i < last; ++i)
                    frame<true> (loop, i, std::make_integer_sequence<int, F> {});
            }
        }

        rewind (loop);
        const int end = numFrames * F;
        for (int t = end; t < end + decimateLag; ++t)
            drainPass (loop, t, end);
    }

private:
    /** What the loop keeps in registers: the interpolation's inputs
        (frames[m] is the input m frames ago), the filters' last outputs,
        the table state, the values between the steps (oldest first) and
        where the histories end. */
    struct Loop
    {
        Value frames[(std::size_t) inputFrames] {};
        Value upLast {}, downLast {}, state {};
        Value toShape[(std::size_t) shapeLag] {};
        Value toDecimate[(std::size_t) (decimateLag - shapeLag)] {};
        Value *upEnd, *downInputsEnd, *downEnd;
        DoublePair pairsLast {}; // mono: both filters' last outputs
        DoublePair* pairsEnd = nullptr;
    };

    template <bool steady, int... k>
    ONDREL_ALWAYS_INLINE void frame (Loop& loop, int i, std::integer_sequence<int, k...>) noexcept
    {
        for (int m = inputFrames - 1; m > 0; --m)
            loop.frames[m] = loop.frames[m - 1];
        loop.frames[0] = (io.read (i) * inputScale) * inputGain;

        (pass<steady, k> (loop, i), ...);
    }

    /** Pass k of frame i: decimate, shape, interpolate; while the stagger
        fills, the steps that have a sub-sample. */
    template <bool steady, int k>
    ONDREL_ALWAYS_INLINE void pass (Loop& loop, int i) noexcept
    {
        const int t = i * F + k;

        if (steady || t >= decimateLag)
        {
            const Value decimated = decimate (loop, loop.toDecimate[0]);
            if constexpr ((k - decimateLag) % F == 0)
                io.write (i + (k - decimateLag) / F, decimated);
        }

        push (loop.toDecimate, (steady || t >= shapeLag) ? shape.lookup (limit (loop.toShape[0]), loop.state) : Value {});
        push (loop.toShape, interpolate<k> (loop));
    }

    /** A pass after the last frame: no more interpolation. */
    ONDREL_ALWAYS_INLINE void drainPass (Loop& loop, int t, int end) noexcept
    {
        if (t >= decimateLag)
        {
            const Value decimated = decimate (loop, loop.toDecimate[0]);
            const int g = t - decimateLag;
            if (g % F == 0)
                io.write (g / F, decimated);
        }

        const bool shaping = t >= shapeLag && t - shapeLag < end;
        push (loop.toDecimate, shaping ? shape.lookup (limit (loop.toShape[0]), loop.state) : Value {});
        push (loop.toShape, Value {});
    }

    template <int... k>
    ONDREL_ALWAYS_INLINE void pairedFrame (Loop& loop, int i, std::integer_sequence<int, k...>) noexcept
    {
        for (int m = inputFrames - 1; m > 0; --m)
            loop.frames[m] = loop.frames[m - 1];
        loop.frames[0] = (io.read (i) * inputScale) * inputGain;

        (pairedPass<k> (loop, i), ...);
    }

    /** A steady mono pass: both numerators, then both feedback sums in one pair. */
    template <int k>
    ONDREL_ALWAYS_INLINE void pairedPass (Loop& loop, int i) noexcept
    {
        const double x = loop.toDecimate[0];
        *loop.downInputsEnd = x;
        const double downSum = downNumerator (x, loop.downInputsEnd, coefficients.b);
        loop.downInputsEnd = advance (loop.downInputsEnd);
        const double upSum = upNumerator<F, k, 0, false> (0.0, loop.frames, coefficients.b);

        const DoublePair y = closeStep (DoublePair::of (upSum, downSum), loop.pairsLast, loop.pairsEnd, pairCoefficients.a);
        y.store (reinterpret_cast<double*> (loop.pairsEnd));
        loop.pairsEnd = advance (loop.pairsEnd);
        loop.pairsLast = y;

        if constexpr ((k - decimateLag) % F == 0)
            io.write (i + (k - decimateLag) / F, y.second());

        push (loop.toDecimate, shape.lookup (limit (loop.toShape[0]), loop.state));
        push (loop.toShape, y.first());
    }

    /** The last 14 outputs of each filter into the history of pairs. */
    void joinHistories (Loop& loop) noexcept
    {
        loop.upEnd = up.rewind (loop.upEnd);
        loop.downEnd = down.rewind (loop.downEnd);
        loop.pairsEnd = pairs.start();

        for (int j = 1; j <= 14; ++j)
            loop.pairsEnd[-j] = DoublePair::of (loop.upEnd[-j], loop.downEnd[-j]);

        loop.pairsLast = DoublePair::of (loop.upLast, loop.downLast);
    }

    /** And back, for the filters to step alone again. */
    void splitHistories (Loop& loop) noexcept
    {
        loop.upEnd = up.start();
        loop.downEnd = down.start();

        for (int j = 1; j <= 14; ++j)
        {
            loop.upEnd[-j] = loop.pairsEnd[-j].first();
            loop.downEnd[-j] = loop.pairsEnd[-j].second();
        }

        loop.upLast = loop.pairsLast.first();
        loop.downLast = loop.pairsLast.second();
    }

    template <int k>
    ONDREL_ALWAYS_INLINE Value interpolate (Loop& loop) noexcept
    {
        const Value y = closeStep (upNumerator<F, k, 0, false> (Value {}, loop.frames, coefficients.b), loop.upLast, loop.upEnd, coefficients.a);
        *loop.upEnd = y;
        loop.upEnd = advance (loop.upEnd);
        loop.upLast = y;
        return y;
    }

    ONDREL_ALWAYS_INLINE Value decimate (Loop& loop, Value x) noexcept
    {
        *loop.downInputsEnd = x;
        const Value y = closeStep (downNumerator (x, loop.downInputsEnd, coefficients.b), loop.downLast, loop.downEnd, coefficients.a);
        loop.downInputsEnd = advance (loop.downInputsEnd);
        *loop.downEnd = y;
        loop.downEnd = advance (loop.downEnd);
        loop.downLast = y;
        return y;
    }

    /** The next slot of a history. The compiler is not told that it is the
        next one: otherwise, with the passes of a frame written out, it
        keeps history values it has read for the passes after, in more
        registers than there are, and spills them, which costs more than
        reading each value where it is when it is needed. */
    template <typename T>
    ONDREL_ALWAYS_INLINE static T* advance (T* end) noexcept
    {
        ++end;
#if defined(__GNUC__)
        asm(""
            : "+r"(end));
#endif
        return end;
    }

    ONDREL_ALWAYS_INLINE static Value limit (Value x) noexcept
    {
        if constexpr (std::is_same_v<Value, double>)
            return OpampLimiter::limit (x);
        else
            return OpampLimiter::limitPair (x);
    }

    template <std::size_t n>
    ONDREL_ALWAYS_INLINE static void push (Value (&queue)[n], Value v) noexcept
    {
        for (std::size_t j = 0; j + 1 < n; ++j)
            queue[j] = queue[j + 1];
        queue[n - 1] = v;
    }

    ONDREL_ALWAYS_INLINE void rewind (Loop& loop) noexcept
    {
        loop.upEnd = up.rewind (loop.upEnd);
        loop.downInputsEnd = downInputs.rewind (loop.downInputsEnd);
        loop.downEnd = down.rewind (loop.downEnd);
    }

    static constexpr int capacity = 14 + period + 2 * decimateLag + 2 * F;

    const Io io;
    const Shape shape;
    const Coefficients<Value> coefficients;
    const Coefficients<DoublePair> pairCoefficients;
    const Value inputScale, inputGain;
    History<Value, capacity> up, downInputs, down;     // interpolation outputs, decimation inputs and outputs
    History<DoublePair, paired ? capacity : 15> pairs; // mono, steady: both filters' outputs
};

/** At the host rate the stage is the limiter and the table on the scaled input. */
template <typename Io, typename Shape>
void hostRate (Io io, const Shape& shape, double gain, int numFrames) noexcept
{
    using Value = typename Io::Value;
    const Value one = all<Value> (1.0), g = all<Value> (gain);
    Value state {};

    for (int i = 0; i < numFrames; ++i)
    {
        const Value x = (io.read (i) * one) * g;
        if constexpr (std::is_same_v<Value, double>)
            io.write (i, shape.lookup (OpampLimiter::limit (x), state));
        else
            io.write (i, shape.lookup (OpampLimiter::limitPair (x), state));
    }
}

/** The floor of one clipping stage kind: its table and gain, and the loop
    for each factor. The stagger lags are the floor's own choice; the
    values do not depend on them. */
template <typename Shape>
class ClipperFloor
{
public:
    // Of the lags tried (1/2, 2/4, 3/6, 4/8 sub-samples) these were the
    // fastest: long enough for the chains to overlap, short enough to leave
    // registers for the recursions.
    static constexpr int shapeLag = 2;
    static constexpr int decimateLag = 4;

    ClipperFloor (const Shape& shapeToUse, double gainToUse) noexcept : shape (shapeToUse),
                                                                        gain (gainToUse) {}

    /** Clips numFrames frames of io from cleared state at factor index 0 ... 3. */
    template <typename Io>
    void run (Io io, int factorIndex, int numFrames) const noexcept
    {
        switch (factorIndex)
        {
            case 1: oversampled<2> (io, factorIndex, numFrames); break;
            case 2: oversampled<4> (io, factorIndex, numFrames); break;
            case 3: oversampled<8> (io, factorIndex, numFrames); break;
            default: hostRate (io, shape, gain, numFrames); break;
        }
    }

private:
    template <int F, typename Io>
    ONDREL_NEVER_INLINE void oversampled (Io io, int factorIndex, int numFrames) const noexcept
    {
        auto loop = std::make_unique<Oversampled<F, Io, Shape, shapeLag, decimateLag>> (io, shape, factorIndex, gain);
        loop->run (numFrames);
    }

    Shape shape;
    double gain;
};

/** The reader a clipping stage holds. */
template <typename Reader>
Reader readerOf (const DiodeClippingStage<Reader>*);

/** The floor of the clipping stage Stage: a reader of its own, prepared as
    the stage prepares its reader for the factor, and the stage's gain. */
template <typename Stage>
auto floorOf (float rate, int factorIndex)
{
    using Reader = decltype (readerOf (std::declval<const Stage*>()));
    Reader reader;
    reader.setSampleRate (rate);
    reader.openTable (reader.getOwnPrefix(), false);
    reader.setOversamplingIndex (factorIndex);
    reader.updateCoefficients();
    reader.commitTable();

    const double gain = Stage().getInputGain();

    if constexpr (std::is_base_of_v<Diode2TableReader, Reader>)
        return ClipperFloor<TwoVariableTable> (TwoVariableTable::of (reader.beginRun()), gain);
    else
        return ClipperFloor<OneVariableCurve> (OneVariableCurve { reader.beginRun() }, gain);
}
}

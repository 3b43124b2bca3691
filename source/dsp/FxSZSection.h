#pragma once

#include "dsp/DoublePair.h"
#include "dsp/FxSZBase.h"
#include "dsp/Inlining.h"
#include "dsp/LinearRamp.h"
#include "dsp/RateClass.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

/** Bilinear transform of an order-N analog polynomial into the coefficients
    of z^0 ... z^-N at sample rate `rate` (no prewarping). */
template <int N>
std::array<double, (std::size_t) N + 1> bilinearTransform (const double* analog, float rate)
{
    auto factorial = [] (int n)
    {
        double f = 1.0;
        for (int i = 2; i <= n; ++i)
            f *= (double) i;
        return f;
    };
    auto binomial = [&] (int p, int q)
    { return factorial (p) / (factorial (q) * factorial (p - q)); };

    const double k = 2.0 * (double) rate;
    std::array<double, (std::size_t) N + 1> digital {};

    for (int n = 0; n <= N; ++n)
    {
        double total = 0.0;

        for (int i = 0; i <= N; ++i)
        {
            double inner = 0.0;
            const int jLow = n + i - N > 0 ? n + i - N : 0;
            const int jHigh = i < n ? i : n;

            for (int j = jLow; j <= jHigh; ++j)
                inner += ((j & 1) != 0 ? -1.0 : 1.0) * binomial (i, j) * binomial (N - i, n - j);

            total += analog[i] * std::pow (k, (double) i) * inner;
        }

        digital[(size_t) n] = total;
    }

    return digital;
}

/** Direct-form-I filter section of order N with coefficient glide. Histories
    and coefficients are doubles; buffers stay single precision.

    Both channels' histories sit side by side, and the coefficients in use are
    also kept with each value in both halves of a pair, so a stereo frame runs
    as one evaluation on pairs: element by element the same arithmetic, in
    the same order, as two mono evaluations. */
template <int N>
class FxSZSection : public FxSZBase
{
public:
    static constexpr int order = N;
    static constexpr int numCoefficients = 2 * N + 1;

    FxSZSection()
    {
        name = "FxModuleBase";
        glide.setLength (2048); // until a rate is set
        FxSZSection::clearState();
        FxSZSection::initialise();
    }

    /** Stores the rate (Hz) and picks the glide length of its rate class. */
    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        glide.setLength (RateClass::rampLength (rate));
        glideStepFactor = 1.0 / (double) glide.getLength();
    }

    void clearState() override
    {
        for (auto& slot : history)
            slot[0] = slot[1] = 0.0;
    }

    void initialise() override
    {
        // Zero coefficients that run one glide's length before they settle,
        // as after any update.
        glide.settleAt ({});
        glide.startFrom ({}, {});
        target = {};
        publishCurrent();
        a0 = 1.0;
        glidePending = false;
        firstUpdate = true;
    }

    void setAnalogCoefficients (const double* denominator, const double* numerator) override
    {
        glidePending = false;
        const auto a = bilinearTransform<N> (denominator, sampleRate);
        const auto b = bilinearTransform<N> (numerator, sampleRate);
        a0 = a[0];

        for (int n = 1; n <= N; ++n)
            target[(size_t) (n - 1)] = a[(size_t) n] / a0;

        for (int n = 0; n <= N; ++n)
            target[(size_t) (N + n)] = b[(size_t) n] / a0;

        glidePending = true;

        if (firstUpdate)
        {
            // The first coefficients are taken at once; the glide that
            // starts with the next block runs from them to themselves.
            firstUpdate = false;
            glide.settleAt (target);
            publishCurrent();
        }
    }

    void processMono (float* samples, int numSamples) override { filterMono (samples, numSamples, 1.0, 1.0f); }

    void processStereo (float* left, float* right, int numSamples) override
    {
        filterStereo (left, right, numSamples, 1.0, 1.0f);
    }

    /** Coefficients being reached, a1 ... aN then b0 ... bN, normalised by a0. */
    const double* getTargetCoefficients() const { return target.data(); }

    /** Coefficients in use, same order. */
    const double* getCurrentCoefficients() const { return glide.getValue().data(); }

    int getGlideLength() const { return glide.getLength(); }

    /** Whether the coefficients are settled (no glide running or waiting),
        so that frames can be taken one at a time on fixed coefficients. */
    bool runsFrameByFrame() const noexcept { return ! glidePending && ! glide.isRunning(); }

protected:
    /** Filters one channel in place; the input is scaled by inputGain before
        it enters the filter and the written sample is the rounded output
        times outputGain (the history keeps the unscaled output). */
    void filterMono (float* samples, int numSamples, double inputGain, float outputGain)
    {
        run (Mono { samples, inputGain, outputGain }, numSamples);
    }

    /** Both channels in place with the same coefficients on every frame. */
    void filterStereo (float* left, float* right, int numSamples, double inputGain, float outputGain)
    {
        run (Stereo { left, right, inputGain, outputGain }, numSamples);
    }

private:
    // One channel (channel 0, plain doubles) or both (pairs) of a block.
    struct Mono
    {
        float* samples;
        double inputGain;
        float outputGain;

        using Value = double;

        Value read (int i) const noexcept { return inputGain * (double) samples[i]; }
        void write (int i, Value y) const noexcept { samples[i] = scaled ((float) y, outputGain); }
        static Value load (const double* pair) noexcept { return pair[0]; }
        static void store (double* pair, Value v) noexcept { pair[0] = v; }
        static Value coefficient (const FxSZSection& s, std::size_t c) noexcept { return s.glide.getValue()[c]; }
        static Value all (double v) noexcept { return v; }
    };

    struct Stereo
    {
        float* left;
        float* right;
        double inputGain;
        float outputGain;

        using Value = DoublePair;

        Value read (int i) const noexcept
        {
            return DoublePair::both (inputGain) * DoublePair::of ((double) left[i], (double) right[i]);
        }

        void write (int i, Value y) const noexcept
        {
            y.storeFloats (left + i, right + i);
            if (outputGain != 1.0f)
            {
                left[i] = left[i] * outputGain;
                right[i] = right[i] * outputGain;
            }
        }

        static Value load (const double* pair) noexcept { return DoublePair::load (pair); }
        static void store (double* pair, Value v) noexcept { v.store (pair); }
        static Value coefficient (const FxSZSection& s, std::size_t c) noexcept { return s.currentPairs[c]; }
        static Value all (double v) noexcept { return DoublePair::both (v); }
    };

    static float scaled (float y, float gain) noexcept { return gain == 1.0f ? y : (float) (y * gain); }

    template <typename Value>
    using Lanes = std::conditional_t<std::is_same_v<Value, double>, Mono, Stereo>;

    /** The histories of the channels a block runs, held in registers for
        the length of a loop: x[n-1] ... x[n-N], then y[n-1] ... y[n-N]. */
    template <typename Value>
    struct Registers
    {
        Value x[(std::size_t) N], y[(std::size_t) N];
    };

public:
    /** Frames one at a time on settled coefficients, for a chain that takes
        each frame through several stages: tick is one frame of the block
        path, from the sample as read to the sample as written (both exact
        single-precision values, widened); finish keeps the histories.
        Value is double (channel 0) or DoublePair (both channels). */
    template <typename Value>
    class Frames
    {
    public:
        Frames (FxSZSection& sectionToRun, double inputGainToUse, float outputGainToUse) noexcept
            : section (sectionToRun),
              h (sectionToRun.loadRegisters<Value>()),
              inputGain (Lanes<Value>::all (inputGainToUse)),
              outputGain (Lanes<Value>::all ((double) outputGainToUse)),
              scalesOutput (outputGainToUse != 1.0f)
        {
            sectionToRun.loadCoefficients (c);
        }

        ONDREL_ALWAYS_INLINE Value tick (Value sample) noexcept
        {
            const Value y = roundedToFloat (filterSample (h, inputGain * sample, c));

            // Two single-precision values multiply exactly in double, so
            // rounding the product gives the single-precision product.
            return scalesOutput ? roundedToFloat (y * outputGain) : y;
        }

        void finish() noexcept { section.storeRegisters (h); }

    private:
        FxSZSection& section;
        Registers<Value> h;
        Value c[(std::size_t) numCoefficients];
        Value inputGain, outputGain;
        bool scalesOutput;
    };

    /** Frame by frame with unit gains (a stage with gains of its own hides
        this with one that passes them). Only while runsFrameByFrame(). */
    template <typename Value>
    Frames<Value> frameByFrame() noexcept
    {
        return { *this, 1.0, 1.0f };
    }

private:
    template <typename Block>
    void run (Block block, int numSamples)
    {
        using Value = typename Block::Value;
        startGlideIfPending();

        auto h = loadRegisters<Value>();
        int i = 0;

        // While a glide runs the coefficients change every frame.
        for (; i < numSamples && glide.isRunning(); ++i)
        {
            advanceGlide();
            Value c[(std::size_t) numCoefficients];
            loadCoefficients (c);
            block.write (i, filterSample (h, block.read (i), c));
        }

        if (i < numSamples)
        {
            Value c[(std::size_t) numCoefficients];
            loadCoefficients (c);

            for (; i < numSamples; ++i)
                block.write (i, filterSample (h, block.read (i), c));
        }

        storeRegisters (h);
    }

    template <typename Value>
    Registers<Value> loadRegisters() const noexcept
    {
        Registers<Value> h;
        for (std::size_t k = 0; k < N; ++k)
        {
            h.x[k] = Lanes<Value>::load (history[k].data());
            h.y[k] = Lanes<Value>::load (history[N + k].data());
        }
        return h;
    }

    template <typename Value>
    void storeRegisters (const Registers<Value>& h) noexcept
    {
        for (std::size_t k = 0; k < N; ++k)
        {
            Lanes<Value>::store (history[k].data(), h.x[k]);
            Lanes<Value>::store (history[N + k].data(), h.y[k]);
        }
    }

    template <typename Value>
    void loadCoefficients (Value (&c)[(std::size_t) numCoefficients]) const noexcept
    {
        for (std::size_t k = 0; k < numCoefficients; ++k)
            c[k] = Lanes<Value>::coefficient (*this, k);
    }

    void startGlideIfPending()
    {
        if (! glidePending)
            return;

        const auto& current = glide.getValue();
        Coefficients step;

        for (std::size_t c = 0; c < numCoefficients; ++c)
            step[c] = (target[c] - current[c]) * glideStepFactor;

        glide.rampTo (target, step);
        glidePending = false;
    }

    void advanceGlide()
    {
        if (! glide.isRunning())
            return;

        glide.advance();
        publishCurrent();
    }

    /** Copies the coefficients in use into the pairs the stereo form reads. */
    void publishCurrent() noexcept
    {
        const auto& current = glide.getValue();

        for (std::size_t c = 0; c < numCoefficients; ++c)
            currentPairs[c] = DoublePair::both (current[c]);
    }

    /** One direct-form-I evaluation: the numerator and denominator sums each
        formed left to right, then subtracted once, with the denormal offset
        taken off and put back. */
    template <typename Value>
    ONDREL_ALWAYS_INLINE static Value filterSample (Registers<Value>& h, Value x, const Value* c) noexcept
    {
        Value forward = c[N] * x;
        for (int k = 1; k <= N; ++k)
            forward = forward + c[N + k] * h.x[k - 1];

        Value feedback = c[0] * h.y[0];
        for (int k = 2; k <= N; ++k)
            feedback = feedback + c[k - 1] * h.y[k - 1];

        const Value offset = offsetOf<Value>();
        const Value t = (forward - feedback) - offset;

        for (int k = N - 1; k > 0; --k)
        {
            h.x[k] = h.x[k - 1];
            h.y[k] = h.y[k - 1];
        }

        h.x[0] = x;
        h.y[0] = t + offset;
        return h.y[0];
    }

    template <typename Value>
    static Value offsetOf() noexcept
    {
        if constexpr (std::is_same_v<Value, double>)
            return 1e-20;
        else
            return DoublePair::both (1e-20);
    }

    /** A full set of coefficients, a1 ... aN then b0 ... bN; the glide
        steps them all at once. */
    struct Coefficients : std::array<double, (std::size_t) numCoefficients>
    {
        Coefficients& operator+= (const Coefficients& increment) noexcept
        {
            for (std::size_t c = 0; c < numCoefficients; ++c)
                (*this)[c] += increment[c];
            return *this;
        }
    };

    double a0 = 1.0;
    Coefficients target {};

    // The coefficients in use, from the last ones to target over one
    // length of the rate class; the last step lands on target exactly.
    LinearRamp<RampEnd::SnapToTarget, std::int16_t, Coefficients> glide;
    std::array<DoublePair, (std::size_t) numCoefficients> currentPairs {};

    // x[n-1] ... x[n-N], then y[n-1] ... y[n-N]; [k][0] is channel 0 (left
    // or mono), [k][1] channel 1.
    alignas (16) std::array<std::array<double, 2>, 2 * (std::size_t) N> history {};

    bool firstUpdate = true;
    bool glidePending = false;
    double glideStepFactor = 1.0 / 2048.0;
};

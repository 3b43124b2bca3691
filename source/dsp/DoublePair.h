#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define ONDREL_DOUBLE_PAIR_SSE2 1
#include <emmintrin.h>
#else
#define ONDREL_DOUBLE_PAIR_SSE2 0
#endif

/** Two doubles that travel together through the same arithmetic: the left
    and right channel of a stereo filter, whose coefficients are shared.

    Each operation is the IEEE operation on each element, so a pair gives
    bit for bit what two scalar evaluations in the same order give. With SSE2
    the pair is one register and a stereo step costs what a mono step does;
    elsewhere it is two plain doubles. No multiply-add is ever formed. */
struct DoublePair
{
#if ONDREL_DOUBLE_PAIR_SSE2
    __m128d v;

    static DoublePair of (double first, double second) noexcept { return { _mm_set_pd (second, first) }; }
    static DoublePair both (double value) noexcept { return { _mm_set1_pd (value) }; }

    /** Loads two adjacent doubles (16-byte aligned). */
    static DoublePair load (const double* p) noexcept { return { _mm_load_pd (p) }; }

    /** Two single-precision values, widened. */
    static DoublePair ofFloats (const float* first, const float* second) noexcept
    {
        return { _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (first), _mm_load_ss (second))) };
    }
    void store (double* p) const noexcept { _mm_store_pd (p, v); }

    double first() const noexcept { return _mm_cvtsd_f64 (v); }
    double second() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    /** Both values rounded to single precision and widened again. */
    DoublePair roundedToFloat() const noexcept { return { _mm_cvtps_pd (_mm_cvtpd_ps (v)) }; }

    /** Writes both values rounded to single precision. */
    void storeFloats (float* first, float* second) const noexcept
    {
        const __m128 f = _mm_cvtpd_ps (v);
        _mm_store_ss (first, f);
        _mm_store_ss (second, _mm_shuffle_ps (f, f, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    /** Whether either value's magnitude exceeds `limit` (false for a NaN). */
    bool eitherMagnitudeAbove (double limit) const noexcept
    {
        const __m128d magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), v);
        return _mm_movemask_pd (_mm_cmplt_pd (_mm_set1_pd (limit), magnitude)) != 0;
    }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
#else
    double a, b;

    static DoublePair of (double first, double second) noexcept { return { first, second }; }
    static DoublePair both (double value) noexcept { return { value, value }; }
    static DoublePair load (const double* p) noexcept { return { p[0], p[1] }; }
    static DoublePair ofFloats (const float* first, const float* second) noexcept { return { *first, *second }; }
    void store (double* p) const noexcept
    {
        p[0] = a;
        p[1] = b;
    }

    double first() const noexcept { return a; }
    double second() const noexcept { return b; }

    DoublePair roundedToFloat() const noexcept { return { (double) (float) a, (double) (float) b }; }

    void storeFloats (float* first, float* second) const noexcept
    {
        *first = (float) a;
        *second = (float) b;
    }

    bool eitherMagnitudeAbove (double limit) const noexcept { return (a < 0 ? -a : a) > limit || (b < 0 ? -b : b) > limit; }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { x.a - y.a, x.b - y.b }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { x.a * y.a, x.b * y.b }; }
#endif
};

/** A value rounded to single precision and widened again, as storing it in
    a float buffer and reading it back does. */
inline double roundedToFloat (double v) noexcept
{
    return (double) (float) v;
}

inline DoublePair roundedToFloat (DoublePair v) noexcept
{
    return v.roundedToFloat();
}

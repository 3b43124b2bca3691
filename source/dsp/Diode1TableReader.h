#pragma once

#include "dsp/DiodeTableSlot.h"
#include "dsp/DiodeTableStore.h"
#include "dsp/DoublePair.h"
#include "dsp/Inlining.h"
#include "dsp/ModuleBase.h"

#include <string>

/** One-variable diode curve with four-point cubic interpolation and no
    state between samples. Loading and committing work as in the
    two-variable reader; the curve does not depend on the rate. */
class Diode1TableReader : public ModuleBase
{
public:
    Diode1TableReader();

    /** Stores the prefix; true when the prefix has a curve, otherwise
        installs a silent stand-by curve (unless queryOnly). Message thread. */
    bool openTable (const char* prefix, bool queryOnly);

    /** Makes a freshly loaded curve, and its geometry, the active ones.
        Message thread, while audio is kept away. */
    void commitTable();

    void setOversamplingIndex (int index) { oversamplingIndex = index; }

    /** Finds and checks the curve in the store (waiting for it to be made if
        need be); on success takes its geometry as the pending one and points
        values at the store's values. */
    virtual bool loadTable (const char* prefix, const float*& values);

    /** Values of the stored prefix's curve; 0 when it is not this reader's own. */
    virtual int getTableSize() const;

    virtual const char* getOwnPrefix() const { return ""; }

    /** As in the two-variable reader: whether updateCoefficients waits for a
        curve the store has not made yet, or leaves it to finishLoading. */
    void setLoadsInBackground (bool background) noexcept { loadsInBackground = background; }

    /** Completes a load whose curve was still being made (with wait, waits
        for it); true when no load is in flight any more. Message thread,
        while audio is kept away. */
    bool finishLoading (bool wait);

    /** Asks the store to make the curve in the background; changes nothing here. */
    void prefetchTable (int index) const;

    void initialise() override { tables.cancelPending(); }

    /** Loads the curve when rate x factor changed (in the background, it may
        stay in flight). Message thread, while audio is kept away. */
    void updateCoefficients() override;

    void processSample (double* sample) override { *sample = lookup (*sample); }

    void processSamplePair (double* first, double* second) override
    {
        *first = lookup (*first);
        *second = lookup (*second);
    }

    float getLoadedRate() const { return tables.getLoadedRate(); }
    bool hasActiveTable() const { return tables.active() != nullptr; }
    bool isLoadInFlight() const { return tables.loadInFlight() != nullptr; }
    const float* getActiveTable() const { return tables.active(); }
    int getPoints() const { return geometry.points; }

    /** What a run of lookups reads, taken once per block: the active curve
        and its geometry (the single-precision values widened once). */
    struct Run
    {
        const float* table;
        double inputOffset, inputScale;
        int points;
    };

    Run beginRun() const noexcept { return { tables.active(), geometry.inputOffset, geometry.inputScale, geometry.points }; }
    void endRun (const Run&) noexcept {}

    /** Cubic Lagrange lookup through four neighbouring points, rounded to
        single precision; the edges hold the first value and the value at
        position points - 2. The curve keeps no state, so the channel does
        not matter. Audio thread. */
    ONDREL_ALWAYS_INLINE static double lookup (const Run& run, double x, int /*channel*/ = 0) noexcept
    {
        const float* t = run.table;

        if (t == nullptr)
            return 0.0;

        const int points = run.points;
        const double u = (run.inputOffset + x) * run.inputScale;

        if (! (u < (double) (points - 2)))
            return u >= 0.0 ? (double) t[points - 2] : (double) t[0];

        if (u < 1.0)
            return (double) t[0];

        const int i = (int) u;
        const double p = u - (double) i + 1.0;
        const double sixth = 0.1666666666666667;

        const double y = -(p - 1.0) * (p - 2.0) * (p - 3.0) * sixth * t[i - 1] + p * (p - 2.0) * (p - 3.0) * 0.5 * t[i] - p * (p - 1.0) * (p - 3.0) * 0.5 * t[i + 1] + p * (p - 1.0) * (p - 2.0) * sixth * t[i + 2];
        return (double) (float) y;
    }

    /** Both channels' lookups (the curve keeps no state). Audio thread. */
    ONDREL_ALWAYS_INLINE static DoublePair lookupPair (const Run& run, DoublePair x) noexcept
    {
        return DoublePair::of (lookup (run, x.first()), lookup (run, x.second()));
    }

    /** A single lookup. */
    double lookup (double x) const noexcept { return lookup (beginRun(), x); }

private:
    void installStandbyTable();
    void completeLoad (float rate);
    bool ownsPrefix() const;

protected:
    /** Where the curve's points lie: its header's values, and the offset and
        scale derived from them in single precision. */
    struct Geometry
    {
        int points = 2, valueCount = 0, lastPoint = 1;
        float inputMin = -1.0f, inputMax = 1.0f, inputRange = 2.0f, inputOffset = 1.0f, inputScale = 0.5f;
    };

    Geometry geometry;       // of the active curve; the audio thread reads it
    Geometry loadedGeometry; // of the pending curve, active from the next commit
    int valueCount = 0;      // values of the opened prefix's curve
    std::string tablePrefix;
    DiodeTableSlot tables;
    DiodeTableStore::Use storeUse;
    bool tableAvailable = false;
    bool loadsInBackground = false;
    int oversamplingIndex = 0;
};

#pragma once

#include "dsp/DiodeTableSlot.h"
#include "dsp/DiodeTableStore.h"
#include "dsp/DoublePair.h"
#include "dsp/GridPosition.h"
#include "dsp/Inlining.h"
#include "dsp/ModuleBase.h"

#include <string>

/** Two-variable diode table: the new output of a channel is looked up from
    the incoming sample and that channel's previous output, with bilinear
    interpolation. The tables are the process-wide store's images, read in
    place: a load names the table that commitTable makes active, so a load
    never changes the table being read. */
class Diode2TableReader : public ModuleBase
{
public:
    Diode2TableReader();

    /** Stores the prefix; true when the prefix has tables. Otherwise
        installs a silent stand-by table (unless queryOnly). Message thread. */
    bool openTable (const char* prefix, bool queryOnly);

    /** Makes a freshly loaded table, and its geometry, the active ones.
        Message thread, while audio is kept away. */
    void commitTable();

    /** Oversampling index 0 ... 3 of the owning stage; no other effect. */
    void setOversamplingIndex (int index) { oversamplingIndex = index; }

    /** Finds and checks the table for `rate` in the store (waiting for it to
        be made if need be); on success takes its geometry as the pending one
        and points values at the store's values. */
    virtual bool loadTable (const char* prefix, float rate, const float*& values);

    /** Values per table of the stored prefix; 0 when it is not this reader's own. */
    virtual int getTableSize() const;

    /** The prefix this reader's tables carry ("" for the base). */
    virtual const char* getOwnPrefix() const { return ""; }

    /** With true, updateCoefficients only asks the store for a table it has
        not made yet, and finishLoading picks it up once it is made; with
        false (the default) updateCoefficients waits for it. Message thread. */
    void setLoadsInBackground (bool background) noexcept { loadsInBackground = background; }

    /** Completes a load whose table was still being made, once it is made
        (with wait, waits for it): checks it and leaves it pending for
        commitTable. True when no load is in flight any more. Message
        thread, while audio is kept away. */
    bool finishLoading (bool wait);

    /** Asks the store to make, in the background, the table this reader
        will load for an oversampling index; changes nothing here. Message thread. */
    void prefetchTable (int index) const;

    void clearState() override { channelState[0] = channelState[1] = 0.0; }
    void initialise() override { tables.cancelPending(); }

    /** Chooses and loads the table for rate x factor (in the background, it
        may stay in flight). Message thread, while audio is kept away. */
    void updateCoefficients() override;

    /** Looks one sample of channel 0 up, in place. Audio thread. */
    void processSample (double* sample) override { *sample = lookup (*sample, 0); }

    /** Looks the first value up with channel 0, then the second with channel 1. */
    void processSamplePair (double* first, double* second) override
    {
        *first = lookup (*first, 0);
        *second = lookup (*second, 1);
    }

    float getLoadedRate() const { return tables.getLoadedRate(); }
    bool hasActiveTable() const { return tables.active() != nullptr; }
    bool isLoadInFlight() const { return tables.loadInFlight() != nullptr; }

    /** The values of the table in use (the store's own), or nullptr. */
    const float* getActiveTable() const { return tables.active(); }

    int getRows() const { return geometry.rows; }
    int getColumns() const { return geometry.columns; }

    /** What a run of lookups reads, taken once per block so that it stays
        in registers: the active table, its geometry (the single-precision
        values widened once, which is what every lookup did) and the
        channel states. */
    struct Run
    {
        const float* table;
        double inputOffset, inputScale, stateOffset, stateScale;
        int lastRow, lastColumn, columns;
        alignas (16) double state[2];
    };

    Run beginRun() const noexcept
    {
        const auto& g = geometry;
        return { tables.active(), g.inputOffset, g.inputScale, g.stateOffset, g.stateScale, g.lastRow, g.lastColumn, g.columns, { channelState[0], channelState[1] } };
    }

    /** Keeps the channel states a run has reached. */
    void endRun (const Run& run) noexcept
    {
        channelState[0] = run.state[0];
        channelState[1] = run.state[1];
    }

    /** Bilinear lookup; the result becomes the channel's state. Audio thread. */
    ONDREL_ALWAYS_INLINE static double lookup (Run& run, double x, int channel) noexcept
    {
        const float* t = run.table;

        if (t == nullptr)
            return run.state[channel] = 0.0;

        const auto u = GridPosition::locate ((run.inputOffset + x) * run.inputScale, run.lastRow);
        const auto v = GridPosition::locate ((run.stateOffset + run.state[channel]) * run.stateScale, run.lastColumn);
        const double fu = u.fraction, fv = v.fraction;

        const int columns = run.columns;
        const double y = t[u.low * columns + v.low] * (1.0 - fu) * (1.0 - fv) + t[u.high * columns + v.low] * fu * (1.0 - fv) + t[u.low * columns + v.high] * (1.0 - fu) * fv + t[u.high * columns + v.high] * fu * fv;

        run.state[channel] = y;
        return y;
    }

    /** Both channels' lookups at once, the first value with channel 0 and
        the second with channel 1: element by element the arithmetic of
        lookup. Audio thread. */
    ONDREL_ALWAYS_INLINE static DoublePair lookupPair (Run& run, DoublePair x) noexcept
    {
        const float* t = run.table;

        if (t == nullptr)
        {
            run.state[0] = run.state[1] = 0.0;
            return DoublePair::both (0.0);
        }

        const auto u = GridPositionPair::locate ((DoublePair::both (run.inputOffset) + x) * DoublePair::both (run.inputScale),
                                                 run.lastRow);
        const auto v = GridPositionPair::locate (
            (DoublePair::both (run.stateOffset) + DoublePair::load (run.state)) * DoublePair::both (run.stateScale),
            run.lastColumn);

        const int columns = run.columns;
        const auto at = [t, columns] (const int* rows, const int* cols)
        { return DoublePair::ofFloats (t + rows[0] * columns + cols[0], t + rows[1] * columns + cols[1]); };

        const DoublePair one = DoublePair::both (1.0), fu = u.fraction, fv = v.fraction;
        const DoublePair y = at (u.low, v.low) * (one - fu) * (one - fv) + at (u.high, v.low) * fu * (one - fv) + at (u.low, v.high) * (one - fu) * fv + at (u.high, v.high) * fu * fv;

        y.store (run.state);
        return y;
    }

    /** A single lookup on the stored state. */
    double lookup (double x, int channel) noexcept
    {
        Run run = beginRun();
        const double y = lookup (run, x, channel);
        endRun (run);
        return y;
    }

private:
    void installStandbyTable();
    void completeLoad (float rate);
    bool ownsPrefix() const;

protected:
    /** Where a table's grid points lie: its header's values, and the offsets
        and scales derived from them in single precision. */
    struct Geometry
    {
        int rows = 2, columns = 2, valueCount = 0, lastRow = 1, lastColumn = 1;
        float inputMin = -1.0f, inputMax = 1.0f, stateMin = -1.0f, stateMax = 1.0f;
        float inputRange = 2.0f, inputOffset = 1.0f, inputScale = 0.5f;
        float stateRange = 2.0f, stateOffset = 1.0f, stateScale = 0.5f;
    };

    Geometry geometry;       // of the active table; the audio thread reads it
    Geometry loadedGeometry; // of the pending table, active from the next commit
    int valueCount = 0;      // values per table of the opened prefix
    std::string tablePrefix;
    DiodeTableSlot tables;
    DiodeTableStore::Use storeUse;
    bool tableAvailable = false;
    bool loadsInBackground = false;
    int oversamplingIndex = 0;
    double channelState[2] { 0.0, 0.0 };
};

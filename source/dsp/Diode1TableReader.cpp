/*
 * Opens, loads and commits the one-variable diode curve. openTable records the prefix and installs
 * a silent two-value curve when that prefix has none; updateCoefficients reloads when the
 * effective rate changes, directly or through the store; commitTable then makes the pending
 * geometry active.
 */
#include "dsp/Diode1TableReader.h"

#include "dsp/DiodeTableFormat.h"
#include "dsp/DiodeTableImages.h"

#include <cstring>

Diode1TableReader::Diode1TableReader()
{
    // Qualified calls bypass virtual dispatch, so no derived override runs during construction.
    Diode1TableReader::clearState();
    Diode1TableReader::initialise();
}

bool Diode1TableReader::openTable (const char* prefix, bool queryOnly)
{
    tablePrefix = prefix != nullptr ? prefix : "";
    valueCount = getTableSize();
    tableAvailable = valueCount > 0;

    if (tableAvailable)
        return true;

    if (! queryOnly)
        installStandbyTable();

    return false;
}

void Diode1TableReader::installStandbyTable()
{
    geometry = Geometry {};
    geometry.valueCount = valueCount = 2;
    tables.installSilence();
}

int Diode1TableReader::getTableSize() const { return ownsPrefix() ? DiodeTableFormat::oneVariablePoints : 0; }

bool Diode1TableReader::ownsPrefix() const
{
    const char* own = getOwnPrefix();
    return own[0] != '\0' && tablePrefix == own;
}

void Diode1TableReader::updateCoefficients()
{
    // The curve does not depend on the rate, but a new rate or factor still
    // reloads it, as the two-variable tables do.
    const float effective = DiodeTableSlot::effectiveRate (sampleRate, oversamplingIndex);

    if (! tables.needsLoad (effective))
        return;

    // Loads at once unless background loading is on and the prefix is the reader's own.
    if (! (loadsInBackground && ownsPrefix()))
    {
        completeLoad (effective);
        return;
    }

    // A started store load is finished without blocking, so it may stay in flight.
    if (tables.beginLoadFromStore (effective, DiodeTableStore::request (tablePrefix.c_str(), 0.0f)))
        finishLoading (false);
}

bool Diode1TableReader::finishLoading (bool wait)
{
    return tables.finishLoad (wait, [this] (float rate)
                              { completeLoad (rate); });
}

void Diode1TableReader::prefetchTable (int) const
{
    if (ownsPrefix())
        DiodeTableStore::request (tablePrefix.c_str(), 0.0f);
}

void Diode1TableReader::completeLoad (float rate)
{
    const float* values = nullptr;
    bool loaded = false;

    try
    {
        // Out of memory for the table's name is a failed load like any other.
        loaded = loadTable (tablePrefix.c_str(), values);
    }
    catch (...)
    {
    }

    // Recorded whether or not loading succeeded; values stays null when loadTable failed or threw.
    tables.recordLoad (rate, values, loaded);
}

void Diode1TableReader::commitTable()
{
    // Geometry changes only when the slot reports a commit, keeping it matched to the active
    // curve.
    if (tables.commit())
        geometry = loadedGeometry;
}

bool Diode1TableReader::loadTable (const char* prefix, const float*& values)
{
    const char* own = getOwnPrefix();

    if (prefix == nullptr || own[0] == '\0' || std::strcmp (prefix, own) != 0)
        return false;

    const auto* image = DiodeTableImages::find (prefix, 0.0f);
    DiodeTableFormat::Header header;

    if (image == nullptr || ! DiodeTableFormat::readHeader (*image, DiodeTableFormat::tableName (prefix, 0.0f, true), header))
        return false;

    // The cubic lookup reads four neighbouring points, so fewer than four rows is rejected.
    if (header.rate != 0.0f || header.columns != 1 || header.rows < 4)
        return false;

    auto& g = loadedGeometry;
    g.points = header.rows;
    g.valueCount = header.valueCount;
    g.lastPoint = g.points - 1;
    g.inputMin = header.inputMin;
    g.inputMax = header.inputMax;
    g.inputRange = g.inputMax - g.inputMin;
    // With inputMin -1, inputMax 1 and 5 rows: offset 1, scale 2, so x = 0 maps to position 2.
    g.inputOffset = g.inputRange * 0.5f;
    g.inputScale = (float) g.lastPoint / g.inputRange;

    values = DiodeTableFormat::valuesOf (*image);
    return true;
}

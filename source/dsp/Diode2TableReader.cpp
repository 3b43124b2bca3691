/*
 * Implements the two-variable diode table reader. openTable decides whether the prefix has tables.
 * updateCoefficients turns the host rate and oversampling index into an effective rate and loads
 * that table, either at once or through the store's background builder. Each load fills
 * loadedGeometry and the slot's pending pointer; only commitTable copies them into geometry, which
 * the audio lookups read.
 */
#include "dsp/Diode2TableReader.h"

#include "dsp/DiodeTableFormat.h"
#include "dsp/DiodeTableImages.h"

#include <cstring>

Diode2TableReader::Diode2TableReader()
{
    // Qualified calls zero both channel states and drop any pending swap.
    Diode2TableReader::clearState();
    Diode2TableReader::initialise();
}

bool Diode2TableReader::openTable (const char* prefix, bool queryOnly)
{
    tablePrefix = prefix != nullptr ? prefix : "";
    // For this reader's own prefix this is 513 x 513 = 263169 values.
    valueCount = getTableSize();
    tableAvailable = valueCount > 0;

    if (tableAvailable)
        return true;

    if (! queryOnly)
        installStandbyTable();

    return false;
}

void Diode2TableReader::installStandbyTable()
{
    geometry = Geometry {};
    // Four values match the four zeros installSilence activates; the default 2 x 2 geometry never
    // indexes past 3.
    geometry.valueCount = valueCount = 4;
    tables.installSilence();
}

int Diode2TableReader::getTableSize() const
{
    return ownsPrefix() ? DiodeTableFormat::twoVariableRows * DiodeTableFormat::twoVariableColumns : 0;
}

bool Diode2TableReader::ownsPrefix() const
{
    const char* own = getOwnPrefix();
    // The base's empty own prefix never owns any prefix.
    return own[0] != '\0' && tablePrefix == own;
}

void Diode2TableReader::updateCoefficients()
{
    // Example: host 96000 Hz at index 3 asks for 8x, capped to 4x, giving 384000.
    const float effective = DiodeTableSlot::effectiveRate (sampleRate, oversamplingIndex);

    if (! tables.needsLoad (effective))
        return;

    // In the background a table the store has not made yet stays in flight;
    // a prefix that is not this reader's own has no table to wait for.
    if (! (loadsInBackground && ownsPrefix()))
    {
        completeLoad (effective);
        return;
    }

    // Returns true while in flight; finishLoading (false) completes it now if the store has
    // already made it.
    if (tables.beginLoadFromStore (effective, DiodeTableStore::request (tablePrefix.c_str(), effective)))
        finishLoading (false);
}

bool Diode2TableReader::finishLoading (bool wait)
{
    return tables.finishLoad (wait, [this] (float rate)
                              { completeLoad (rate); });
}

void Diode2TableReader::prefetchTable (int index) const
{
    if (ownsPrefix())
        DiodeTableStore::request (tablePrefix.c_str(), DiodeTableSlot::effectiveRate (sampleRate, index));
}

void Diode2TableReader::completeLoad (float rate)
{
    const float* values = nullptr;
    bool loaded = false;

    try
    {
        // Out of memory for the table's name is a failed load like any other.
        loaded = loadTable (tablePrefix.c_str(), rate, values);
    }
    catch (...)
    {
    }

    // A failed load still records the rate, so needsLoad stays false and it is not retried.
    tables.recordLoad (rate, values, loaded);
}

void Diode2TableReader::commitTable()
{
    // Geometry changes only with a committed table, keeping it matched to the active values.
    if (tables.commit())
        geometry = loadedGeometry;
}

bool Diode2TableReader::loadTable (const char* prefix, float rate, const float*& values)
{
    const char* own = getOwnPrefix();

    if (prefix == nullptr || own[0] == '\0' || std::strcmp (prefix, own) != 0)
        return false;

    const auto* image = DiodeTableImages::find (prefix, rate);
    DiodeTableFormat::Header header;

    if (image == nullptr || ! DiodeTableFormat::readHeader (*image, DiodeTableFormat::tableName (prefix, rate, false), header))
        return false;

    // The rate must match exactly; fewer than two columns rejects the one-variable curve.
    if (header.version != DiodeTableFormat::version || header.rate != rate || header.columns < 2)
        return false;

    auto& g = loadedGeometry;
    g.rows = header.rows;
    g.columns = header.columns;
    g.lastRow = g.rows - 1;
    g.lastColumn = g.columns - 1;
    g.valueCount = header.valueCount;
    g.inputMin = header.inputMin;
    g.inputMax = header.inputMax;
    g.stateMin = header.stateMin;
    g.stateMax = header.stateMax;
    g.inputRange = g.inputMax - g.inputMin;
    g.inputOffset = g.inputRange * 0.5f;
    // Example: 513 rows over -4.5 ... 4.5 give offset 4.5 and scale 512 / 9, so x = 0 lands on row
    // 256, the centre.
    g.inputScale = (float) g.lastRow / g.inputRange;
    g.stateRange = g.stateMax - g.stateMin;
    g.stateOffset = g.stateRange * 0.5f;
    g.stateScale = (float) g.lastColumn / g.stateRange;

    // Points into the store's image, whose values stay unchanged for the life of the process.
    values = DiodeTableFormat::valuesOf (*image);
    return true;
}

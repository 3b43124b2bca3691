#pragma once

/** What applying a preset document did. The numbers are the ones the preset
    menu has always passed on, so callers that stored or compared them keep
    their meaning. */
enum class PresetLoadStatus
{
    notAPreset = 0,             // nothing changed: missing, unreadable or not one of our documents
    applied = 1,                // the preset's values are live
    otherProduct = 2,           // another product's preset: nothing changed, nothing to say
    appliedFromNewerVersion = 4 // applied what was understood; the editor warns
};

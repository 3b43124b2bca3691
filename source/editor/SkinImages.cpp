/*
 * Fetches embedded skin images by resource name and decodes them through the image cache. Numeric
 * ids for icons, dialog buttons and browser titles map to their pictures. Without embedded skin
 * data, every lookup gives an empty image.
 */
#include "editor/SkinImages.h"

#if __has_include("OndrelSkinData.h")
#include "OndrelSkinData.h"
// This lets the code build without the generated resource header; get then always returns an empty
// image.
#define ONDREL_HAS_SKIN 1
#else
#define ONDREL_HAS_SKIN 0
#endif

juce::Image SkinImages::get (const char* resourceName)
{
#if ONDREL_HAS_SKIN
    int size = 0;

    // A null pointer means the name is not embedded, so the call falls through to the empty image.
    if (const auto* data = OndrelSkinData::getNamedResource (resourceName, size))
        return juce::ImageCache::getFromMemory (data, size);
#else
    juce::ignoreUnused (resourceName);
#endif
    return {};
}

juce::String SkinImages::doubledNameOf (const juce::String& resourceName)
{
    // The resource compiler drops the '@' of "name@2x.png" and turns the '.' into '_'.
    return resourceName.upToLastOccurrenceOf ("_", false, false) + "2x" + resourceName.fromLastOccurrenceOf ("_", true, false);
}

SkinPicture SkinImages::picture (const char* resourceName)
{
    const auto doubledName = doubledNameOf (resourceName);
    // The twin's name is captured by value so the loader stays usable after this call returns.
    return { get (resourceName), std::function<juce::Image()> ([doubledName]
                                                               { return get (doubledName.toRawUTF8()); }) };
}

SkinPicture SkinImages::icon (int iconId)
{
    switch (iconId)
    {
        case warningIcon: return picture ("icon_warning_png");
        case errorIcon: return picture ("icon_error_png");
        // Unknown ids give an empty picture, which draws nothing.
        default: return {};
    }
}

SkinPicture SkinImages::buttonPicture (int pictureId)
{
    switch (pictureId)
    {
        case okPicture: return picture ("button_ok_png");
        case cancelPicture: return picture ("button_cancel_png");
        case savePicture: return picture ("button_save_png");
        case newFolderPicture: return picture ("button_new_folder_png");
        default: return {};
    }
}

SkinPicture SkinImages::title (int titleKind)
{
    switch (titleKind)
    {
        case saveAsTitle: return picture ("title_save_as_png");
        case loadTitle: return picture ("title_load_png");
        default: return {};
    }
}

// ondrel-snapshot --out DIR
// ondrel-snapshot --compare DIR
//
// Renders the editor to pictures without a display: editor.png in its
// default state, editor@2x.png the same at a scale of 2 (drawn from the 2x
// art, as on a HiDPI screen) and editor-save-browser.png with "Save Preset
// As..." open. --out writes them as PNG files; --compare checks the files of
// the same names in DIR against them (the README's pictures in CI).
//
// The presets come from a scratch documents folder holding the factory set,
// so the pictures never depend on (or touch) the user's own presets.
#include "editor/OndrelQX2718AudioProcessorEditor.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PresetFolder.h"
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int settleMs = 400; // timer ticks for the labels, the file list's scan

// The pictures' only text drawn with a system font is the preset name and the
// browser's labels, in the default sans-serif typeface; the skin's legends
// are part of its images. A picture may differ from the committed one where
// font rendering differs (FreeType's antialiasing): a pixel counts as
// different only beyond channelTolerance in some channel, and a picture as
// changed only when more than allowedShare of its pixels differ. A changed
// skin, layout or text moves far more than that (the stale README picture
// differed in 18 % of its pixels).
constexpr int channelTolerance = 12;
constexpr double allowedShare = 0.0005;
constexpr const char* expectedSansSerif = "DejaVu Sans";

struct Picture
{
    const char* fileName;
    juce::Image image;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

juce::Image draw (juce::Component& editor, float scale)
{
    runMessageLoopFor (settleMs);
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
}

std::vector<Picture> drawPictures()
{
    // A fixed scratch path, so the browser's folder box reads the same in every picture.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ondrel-snapshot");
    const auto documents = scratch.getChildFile ("Documents");
    scratch.deleteRecursively();
    documents.createDirectory();
    PresetFolder::setDocumentsFolderForTesting (documents);

    std::vector<Picture> pictures;
    {
        OndrelQX2718AudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setVisible (true);

        pictures.push_back ({ "editor.png", draw (*editor, 1.0f) });
        pictures.push_back ({ "editor@2x.png", draw (*editor, 2.0f) });

        if (auto* ours = dynamic_cast<OndrelQX2718AudioProcessorEditor*> (editor.get()))
            ours->performFileMenuItem (OndrelQX2718AudioProcessorEditor::savePresetAsItem);

        pictures.push_back ({ "editor-save-browser.png", draw (*editor, 1.0f) });

        for (int i = juce::ModalComponentManager::getInstance()->getNumModalComponents(); --i >= 0;)
            if (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (i))
                modal->exitModalState (0);
    }

    PresetFolder::setDocumentsFolderForTesting ({});
    scratch.deleteRecursively();
    return pictures;
}

int write (const std::vector<Picture>& pictures, const juce::File& outDir)
{
    if (! outDir.createDirectory())
    {
        std::cerr << "ondrel-snapshot: cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    bool ok = true;

    for (const auto& picture : pictures)
    {
        const auto file = outDir.getChildFile (picture.fileName);
        const bool written = writePng (picture.image, file);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
        ok = ok && written;
    }

    return ok ? 0 : 1;
}

/** Pixels of two same-sized images that differ beyond the tolerance in any channel. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y);
            const auto cb = pb.getPixelColour (x, y);
            const auto apart = juce::jmax (std::abs (ca.getAlpha() - cb.getAlpha()), std::abs (ca.getRed() - cb.getRed()),
                                           std::abs (ca.getGreen() - cb.getGreen()), std::abs (ca.getBlue() - cb.getBlue()));
            count += apart > channelTolerance ? 1 : 0;
        }
    }

    return count;
}

juce::String defaultSansSerifTypeface()
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain).getTypefacePtr()->getName();
}

int compare (const std::vector<Picture>& pictures, const juce::File& folder)
{
    if (defaultSansSerifTypeface() != expectedSansSerif)
    {
        std::cerr << "ondrel-snapshot: the pictures are drawn with " << expectedSansSerif
                  << " as the default sans-serif font; this system's is " << defaultSansSerifTypeface() << "\n";
        return 1;
    }

    bool ok = true;

    for (const auto& picture : pictures)
    {
        const auto file = folder.getChildFile (picture.fileName);
        const auto committed = juce::ImageFileFormat::loadFrom (file);

        if (committed.getBounds() != picture.image.getBounds())
        {
            std::cerr << "ondrel-snapshot: " << file.getFullPathName() << " is missing or not "
                      << picture.image.getWidth() << " x " << picture.image.getHeight() << "\n";
            ok = false;
            continue;
        }

        const auto differing = differingPixels (committed, picture.image);
        const auto share = (double) differing / (double) (committed.getWidth() * committed.getHeight());
        const bool same = share <= allowedShare;
        std::cout << file.getFullPathName() << ": " << differing << " pixels differ ("
                  << juce::String (100.0 * share, 3) << " %), " << (same ? "matches" : "CHANGED") << "\n";
        ok = ok && same;
    }

    if (! ok)
        std::cerr << "ondrel-snapshot: regenerate the pictures with ondrel-snapshot --out " << folder.getFullPathName() << "\n";

    return ok ? 0 : 1;
}

juce::File folderArgument (const juce::StringArray& args, const juce::String& option)
{
    const int index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? juce::File::getCurrentWorkingDirectory().getChildFile (args[index + 1])
                                                 : juce::File();
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto outDir = folderArgument (args, "--out");
    const auto compareDir = folderArgument (args, "--compare");

    if ((outDir == juce::File()) == (compareDir == juce::File()))
    {
        std::cerr << "usage: ondrel-snapshot --out DIR | --compare DIR\n";
        return 2;
    }

    const auto pictures = drawPictures();
    return outDir != juce::File() ? write (pictures, outDir) : compare (pictures, compareDir);
}

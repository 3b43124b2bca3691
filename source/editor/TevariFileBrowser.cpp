/*
 * Wraps the framework's file browser component in a skinned modal panel. The constructor stores
 * the pattern, root and picture ids and calls buildForMode. That call turns the mode into
 * framework flags and creates the filter, the list, three buttons and a hidden new-folder panel;
 * an unknown mode builds nothing. show enters the modal overlay, brings the list back to the root
 * when its folder is unacceptable, refreshes it and starts a timer that calls updateButtons; hide
 * stops that timer. The buttons route to virtual handlers that subclasses can override.
 */
#include "editor/TevariFileBrowser.h"

#include "editor/DialogLookAndFeel.h"
#include "editor/EditorColours.h"
#include "editor/ModalOverlay.h"
#include "editor/SkinImages.h"
#include "editor/TevariNewFolderComponent.h"

namespace
{
using Flags = juce::FileBrowserComponent::FileChooserFlags;

/** The framework's browser flags of a mode; 0 for an unknown mode. */
int flagsOf (int mode)
{
    switch (mode)
    {
        case 1: return Flags::openMode | Flags::canSelectFiles;
        case 2: return Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems;
        case 3: return Flags::openMode | Flags::canSelectFiles | Flags::canSelectDirectories | Flags::canSelectMultipleItems;
        case 4: return Flags::openMode | Flags::canSelectDirectories;
        // Only save mode asks the framework to warn before an existing file is overwritten.
        case 5: return Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;
        // Returning 0 tells buildForMode to build nothing.
        default: return 0;
    }
}
}

TevariFileBrowser::TevariFileBrowser (const juce::String& name, const juce::String& titleToKeep, const juce::File& root,
                                      const juce::String& pattern, int mode, int kind,
                                      int confirmId, int cancelId, int extraId)
    : juce::Component (name),
      filePattern (pattern.isEmpty() ? "*" : pattern),
      rootFolder (root),
      titleKind (kind),
      confirmPictureId (confirmId),
      cancelPictureId (cancelId),
      extraPictureId (extraId),
      title (titleToKeep)
{
    setVisible (false);
    buildForMode (mode);
}

TevariFileBrowser::~TevariFileBrowser()
{
    stopTimer();
    exitModalState (0);

    if (fileBrowser_ != nullptr)
        fileBrowser_->setLookAndFeel (nullptr);
}

void TevariFileBrowser::buildForMode (int mode)
{
    const int flags = flagsOf (mode);

    // With an unknown mode the panel stays empty and browserMode stays 0. show and
    // newFolderPressed then skip the list through their null checks, and paint draws nothing
    // because both pictures stay empty.
    if (flags == 0)
        return;

    browserMode = mode;
    const bool files = (flags & Flags::canSelectFiles) != 0;
    const bool folders = (flags & Flags::canSelectDirectories) != 0;
    // The pattern is used only when files can be chosen, and "*" for folders only when folders
    // can; the kind that cannot be chosen gets an empty wildcard. Mode 4, for example, passes no
    // file pattern.
    fileFilter_ = std::make_unique<juce::WildcardFileFilter> (files ? filePattern : juce::String(),
                                                              folders ? "*" : juce::String(), "presets");

    background = SkinImages::picture ("dialog_browser_panel_png");
    titleImage = SkinImages::title (titleKind);
    setSize (325, 500);

    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, EditorColours::lightGrey);
    addAndMakeVisible (titleText_);

    // The look-and-feel is created before the list that uses it, and the destructor detaches it
    // from the list.
    browserLookAndFeel_ = std::make_unique<DialogLookAndFeel>();
    // The list does not own the filter, which is passed as a raw pointer. fileFilter_ is declared
    // before fileBrowser_, so the filter is destroyed after the list.
    fileBrowser_ = std::make_unique<juce::FileBrowserComponent> (flags, rootFolder, fileFilter_.get(), nullptr);
    fileBrowser_->setLookAndFeel (browserLookAndFeel_.get());
    fileBrowser_->setBounds (12, 80, 300, 275);
    fileBrowser_->addListener (this);
    fileBrowser_->setColour (juce::Label::textColourId, EditorColours::lightGrey);
    addAndMakeVisible (*fileBrowser_);

    const std::pair<Tevari2StateKickButton*, int> buttons[] = {
        { &confirmButton_, confirmPictureId }, { &cancelButton_, cancelPictureId }, { &extraButton_, extraPictureId }
    };

    // All three buttons get their picture, this panel as listener and visibility the same way;
    // only their bounds differ.
    for (auto [button, pictureId] : buttons)
    {
        button->setImage (SkinImages::buttonPicture (pictureId));
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    confirmButton_.setBounds (179, 357, 132, 51);
    cancelButton_.setBounds (179, 407, 132, 51);
    extraButton_.setBounds (16, 357, 132, 51);

    // The new-folder panel works on the list directly and starts as a hidden child.
    newFolderComponent_ = std::make_unique<TevariNewFolderComponent> ("newFolderComponent_", *fileBrowser_,
                                                                      "Please enter the name of the new folder:");
    newFolderComponent_->setParentModal (true);
    addChildComponent (*newFolderComponent_);
}

bool TevariFileBrowser::isAcceptableFolder (const juce::File& folder) const
{
    return folder.isDirectory();
}

void TevariFileBrowser::show()
{
    ModalOverlay::show (*this, parentModal);
    titleText_.setBoundsRelative (0.0f, 0.01f, 1.0f, 0.1f);

    if (fileBrowser_ != nullptr)
    {
        // The panel returns to the root only when the current folder is no longer acceptable, for
        // example after it was deleted; otherwise the user's last folder is kept between showings.
        if (! isAcceptableFolder (fileBrowser_->getRoot()))
            fileBrowser_->setRoot (rootFolder);

        fileBrowser_->refresh();
        // The file name field is cleared, so an entry from an earlier showing does not carry over.
        fileBrowser_->setFileName ({});
    }

    // Only save mode sizes the new-folder panel to cover the whole browser.
    if (browserMode == saveMode && newFolderComponent_ != nullptr)
        newFolderComponent_->setBounds (0, 0, 325, 500);

    setVisible (true);
    // One check runs at once, so the buttons are right on the first paint rather than 200 ms
    // later.
    timerCallback();
    startTimer (checkIntervalMs);
}

void TevariFileBrowser::hide()
{
    ModalOverlay::hide (*this, parentModal);
    stopTimer();
}

void TevariFileBrowser::okPressed() { hide(); }

void TevariFileBrowser::cancelPressed() { hide(); }

void TevariFileBrowser::newFolderPressed()
{
    // The new-folder panel opens only while the list shows an existing folder.
    if (fileBrowser_ != nullptr && newFolderComponent_ != nullptr && fileBrowser_->getRoot().isDirectory())
        newFolderComponent_->show();
}

void TevariFileBrowser::timerCallback()
{
    updateButtons();
}

void TevariFileBrowser::allow (juce::Button& button, bool allowed)
{
    button.setEnabled (allowed);
    // Disabled buttons are also drawn at half strength, because the picture buttons draw no
    // disabled look of their own.
    button.setAlpha (allowed ? 1.0f : disabledAlpha);
}

void TevariFileBrowser::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());
    // The title picture is drawn at its own size from the top-left corner, over the panel.
    titleImage.draw (g, juce::Rectangle<int> (titleImage.getWidth(), titleImage.getHeight()).toFloat());
}

void TevariFileBrowser::buttonClicked (juce::Button* button)
{
    if (button == &confirmButton_)
        okPressed();
    else if (button == &cancelButton_)
        cancelPressed();
    else if (button == &extraButton_)
        newFolderPressed();
}

void TevariFileBrowser::fileDoubleClicked (const juce::File&)
{
    // A double-click acts as a press of the confirm button. triggerClick delivers it
    // asynchronously through buttonClicked, so it reaches the same okPressed, including any
    // subclass override.
    confirmButton_.triggerClick();
}

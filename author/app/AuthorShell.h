#pragma once
// What a tab of the main window may ask of the window around it: the dialogs, the remembered
// paths, the player, switching tabs, the time control, and the two hand-overs between the
// Slides and Tracks tabs. Tabs never reach into each other; this is their one way out.

#include <QString>
#include <array>
#include <cstdint>

#include "author/app/AppFolders.h"
#include "author/app/AuthorSettings.h"
#include "cdg/Colour.h"
#include "cdg/PaletteList.h"

class QWidget;

namespace author {

using Colours16 = std::array<cdg::ColourValue, 16>;

class AuthorShell {
public:
    virtual ~AuthorShell() = default;

    virtual QWidget* Window() = 0;
    virtual const AppFolders& Folders() const = 0;
    virtual AuthorSettings& Settings() = 0;

    // The dialogs of FileDialogs.h, owned by the main window; the colour dialog offers the
    // current slide's palette as its custom colours.
    virtual QString ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                                   const QString& startName, int filterIndex = 1) = 0;
    virtual std::int64_t ChooseColour(cdg::ColourValue colour, bool cdgMode) = 0;
    virtual QString BrowseForFolder(const QString& title, const QString& startFolder) = 0;

    // Starts the player, with `file` when it exists.
    virtual void LaunchPlayer(const QString& file) = 0;
    // "SLIDES", "SEQUENCE", "TRACKS", "TOOLS" or "LYRICS"; any other name only refreshes the
    // panels.
    virtual void SwitchTab(const QString& name) = 0;
    // A time control (TimeEditGS.TimeEdit, made by its class name) on `parent`. Without its
    // library, a disabled stand-in: the user was told at start-up.
    virtual QWidget* CreateTimeEdit(QWidget* parent) = 0;

    // "Edit Palette >>": the Tracks tab's palette list becomes this one palette, and the
    // Tracks tab is shown.
    virtual void EditPaletteInTracks(const Colours16& colours) = 0;
    // "<< Image": the selected slides take these colours, and the Slides tab is shown.
    virtual void ApplyPaletteToSlides(const Colours16& colours) = 0;
    // The Tracks tab's palette rows ("Use Palettes from Tracks Window").
    virtual cdg::PaletteList TrackPalettes() const = 0;
};

}  // namespace author

#pragma once
// The Tracks tab: the track analyser and the palette editor.

#include "author/app/AuthorShell.h"
#include "author/app/TabPanel.h"

namespace author {

class TracksPanel : public TabPanel {
    Q_OBJECT

public:
    TracksPanel(AuthorShell& shell, QWidget* parent);

    // "Edit Palette >>" from the Slides tab: the palette list becomes this one palette.
    void ShowSlidePalette(const Colours16& colours);
    cdg::PaletteList Palettes() const;

private:
    cdg::PaletteList palettes_;
};

}  // namespace author

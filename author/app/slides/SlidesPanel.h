#pragma once
// The Slides tab: the slide show editor.

#include "author/app/AuthorShell.h"
#include "author/app/TabPanel.h"

namespace author {

class SlidesPanel : public TabPanel {
    Q_OBJECT

public:
    SlidesPanel(AuthorShell& shell, QWidget* parent);

    // The current slide's sixteen colours (the custom colours of the colour dialog).
    Colours16 CurrentPalette() const;
    // "<< Image" from the Tracks tab: every selected slide takes the colours.
    void ApplyPalette(const Colours16& colours);
};

}  // namespace author

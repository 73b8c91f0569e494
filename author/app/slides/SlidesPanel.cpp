#include "author/app/slides/SlidesPanel.h"

namespace author {

SlidesPanel::SlidesPanel(AuthorShell& shell, QWidget* parent) : TabPanel(shell, parent) {}

Colours16 SlidesPanel::CurrentPalette() const {
    return {};
}

void SlidesPanel::ApplyPalette(const Colours16&) {}

}  // namespace author

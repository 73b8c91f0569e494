#include "author/app/tracks/TracksPanel.h"

namespace author {

TracksPanel::TracksPanel(AuthorShell& shell, QWidget* parent) : TabPanel(shell, parent) {}

void TracksPanel::ShowSlidePalette(const Colours16& colours) {
    cdg::PaletteRow row;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        row.colours[k] = colours[k] | 0x0F0F0F;
    }
    palettes_ = {row};
}

cdg::PaletteList TracksPanel::Palettes() const {
    return palettes_;
}

}  // namespace author

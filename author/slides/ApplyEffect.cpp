/*
 * Writes the packs that bring a slide onto the screen through its named effect, matched without
 * regard to case. Scrolling effects first blank the hidden border they scroll through. Clear
 * screen and fade write their packs and return; scrolls and block effects encode tiles of the
 * slide's reduced picture against the reference, then write the slide's colour table last.
 */
#include <string>

#include "author/slides/EffectNames.h"
#include "author/slides/EffectSteps.h"
#include "author/slides/Effects.h"
#include "cdg/PackWriters.h"

namespace slides {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Scrolling effects bring tiles in through the hidden border rows or columns, which
// must start blank.
void ClearBorder(cdg::PackSink& out, const std::string& upperName) {
    // The name is already upper case, so the suffix matches whatever case the slide used; rows 0
    // and 17 are the hidden rows above and below, columns 0 and 49 the hidden columns left and
    // right.
    if (EndsWith(upperName, "(VERTICAL)")) {
        for (const int row : {0, 17}) {
            for (int column = 1; column <= 48; ++column) {
                cdg::Create_Pack_Removal(out, column, row, 0);
            }
        }
    } else if (EndsWith(upperName, "(HORIZONTAL)")) {
        for (const int column : {0, 49}) {
            for (int row = 1; row <= 16; ++row) {
                cdg::Create_Pack_Removal(out, column, row, 0);
            }
        }
    }
}

}  // namespace

// A fade ends cleared only when the slide has no image.
bool EndsCleared(const Slide& slide) {
    return SameName(slide.Effect(), ClearScreenEffect) ||
           (SameName(slide.Effect(), FadeEffect) && !slide.HasImage());
}

void ApplyEffect(cdg::PackSink& out, const Slide& slide, const cdg::IndexedPicture& reference,
                 const std::filesystem::path& effectsFolder) {
    const std::string name = UpperCase(slide.Effect());
    const cdg::IndexedPicture& current = slide.pictures.reduced;
    cdg::TileEncoder encoder(current, reference);
    const bool reverse = slide.Reverse();

    ClearBorder(out, name);
    if (name == UpperCase(ClearScreenEffect)) {
        // The screen is cleared to the picture's bottom-left colour index.
        cdg::Create_Pack_CLS(out, BottomLeftIndex(current));
        return;
    }
    if (name == UpperCase(FadeEffect)) {
        effects::Fade(out, encoder, slide);
        return;
    }
    if (name == UpperCase(ScrollVerticalEffect)) {
        effects::CoarseScroll(out, encoder, true, reverse);
    } else if (name == UpperCase(ScrollHorizontalEffect)) {
        effects::CoarseScroll(out, encoder, false, reverse);
    } else if (name == UpperCase(SmoothScrollVerticalEffect)) {
        effects::SmoothScroll(out, encoder, true, reverse);
    } else if (name == UpperCase(SmoothScrollHorizontalEffect)) {
        effects::SmoothScroll(out, encoder, false, reverse);
    } else {
        // Any other name is a block effect, read from the effects folder, or the default order
        // when no file is found.
        effects::Blocks(out, encoder, ReadBlockOrder(effectsFolder, slide.Effect()), reverse);
    }
    cdg::PaletteSources sources;
    sources.picture = slide.pictures.table;
    cdg::Create_Pack_Colours(out, cdg::PictureSource, sources);
}

}  // namespace slides

#include <cmath>

#include "author/slides/EffectSteps.h"
#include "author/slides/Effects.h"
#include "cdg/PackWriters.h"

namespace slides {

int FadeStepCount(std::int32_t duration) {
    return static_cast<int>(std::nearbyint(static_cast<double>(duration) / 2.0 - 1.0));
}

namespace effects {
namespace {

// Component x of the colour at step s of d: from the background (s = 0) to the
// palette colour (s = d), halves to the even number.
int Blend(int colour, int background, int step, int steps) {
    const double value =
        static_cast<double>(colour - background) * step / steps + static_cast<double>(background);
    return static_cast<int>(std::nearbyint(std::fabs(value)));
}

void WriteStep(cdg::PackSink& out, cdg::PaletteSources& sources, const Slide& slide, int step,
               int steps) {
    const cdg::ColourValue background = sources.work[16];
    for (int k = 0; k < 16; ++k) {
        const cdg::ColourValue colour = slide.PaletteColour(k);
        sources.work[static_cast<std::size_t>(k)] =
            cdg::Rgb(Blend(cdg::RedOf(colour), cdg::RedOf(background), step, steps),
                     Blend(cdg::GreenOf(colour), cdg::GreenOf(background), step, steps),
                     Blend(cdg::BlueOf(colour), cdg::BlueOf(background), step, steps));
    }
    cdg::Create_Pack_Colours(out, cdg::WorkPaletteSource, sources);
}

}  // namespace

void Fade(cdg::PackSink& out, cdg::TileEncoder& encoder, const Slide& slide) {
    cdg::PaletteSources sources;
    sources.work[16] = slide.Background();
    const int steps = FadeStepCount(slide.FadeDuration());
    if (slide.HasImage()) {
        cdg::Create_Pack_Colours(out, cdg::FadeBackgroundSource, sources);
        for (int row = 1; row <= 16; ++row) {
            for (int column = 1; column <= 48; ++column) {
                encoder.CreateTile(out, column, row, -1, -1, 0, 0);
            }
        }
        if (steps <= 0) {
            // Too short to fade: the slide's own colours in one step.
            WriteStep(out, sources, slide, 1, 1);
        } else {
            for (int s = 0; s <= steps; ++s) {
                WriteStep(out, sources, slide, s, steps);
            }
        }
        return;
    }
    if (steps <= 0) {
        WriteStep(out, sources, slide, 0, 1);  // straight to the background
    } else {
        for (int s = steps; s >= 0; --s) {
            WriteStep(out, sources, slide, s, steps);
        }
    }
    cdg::Create_Pack_CLS(out, BottomLeftIndex(slide.pictures.reduced));
}

}  // namespace effects
}  // namespace slides

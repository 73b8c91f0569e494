#pragma once
// ApplyEffect: the packs that bring a slide's reduced picture onto the screen, written
// between the slide's palette packs and its viewing time.

#include <filesystem>

#include "author/slides/Slide.h"
#include "cdg/IndexedPicture.h"
#include "cdg/PackSink.h"

namespace slides {

// Writes the effect of the slide (field 24, without regard to case; Reverse from field
// 25) to `out`. `reference` is what the screen is taken to show before the effect;
// effect files are looked up in `effectsFolder`.
void ApplyEffect(cdg::PackSink& out, const Slide& slide, const cdg::IndexedPicture& reference,
                 const std::filesystem::path& effectsFolder);

// The colour steps of a fade of that many packs, less one: negative or 0 below 4 packs.
int FadeStepCount(std::int32_t duration);

// True when the effect ends with a clear screen in the colour of the picture's bottom
// left pixel instead of the picture itself: "Clear Screen", and "Fade" without an image.
bool EndsCleared(const Slide& slide);

// The colour index of the picture's bottom left pixel, which clear screens use.
inline int BottomLeftIndex(const cdg::IndexedPicture& picture) {
    return picture.At(0, cdg::VisibleHeight - 1) & 0x0F;
}

}  // namespace slides

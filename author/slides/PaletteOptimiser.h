#pragma once
// One 16-colour palette for a group of slides, chosen from their composed pictures.

#include <span>

#include "author/slides/SlideList.h"

namespace slides {

// The palette for the slides' composed pictures taken together, any number of them:
// an optimised table of at most 16 colours, each with its low four bits set, every
// colour once, the colours most pixels take first (the larger colour value first on a
// tie), the rest of the 16 entries (15, 15, 15).
Palette OptimisedPalette(std::span<const Slide* const> slides);

// Gives every selected slide (all = false) or every slide (all = true) that palette and
// rebuilds their reduced pictures.
void OptimisePalette(SlideList& list, bool all);

}  // namespace slides

#pragma once
// The effect families behind ApplyEffect, one source file each.

#include "author/slides/BlockOrder.h"
#include "author/slides/Slide.h"
#include "cdg/PackSink.h"
#include "cdg/TileEncoder.h"

namespace slides::effects {

// A new picture scrolls in a tile row (column) at a time over a blank reference.
void CoarseScroll(cdg::PackSink& out, cdg::TileEncoder& encoder, bool vertical, bool reverse);

// A new picture pushes the old one out pixel by pixel; every tile is encoded against
// what its hidden destination holds.
void SmoothScroll(cdg::PackSink& out, cdg::TileEncoder& encoder, bool vertical, bool reverse);

// The palette fades from the background colour to the slide's (with an image), or from
// the slide's palette to the background before a clear screen (without one).
void Fade(cdg::PackSink& out, cdg::TileEncoder& encoder, const Slide& slide);

// The tiles in the order given, or its reverse; pairs outside the picture draw nothing.
void Blocks(cdg::PackSink& out, cdg::TileEncoder& encoder, const BlockOrder& order, bool reverse);

}  // namespace slides::effects

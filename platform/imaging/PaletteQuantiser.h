#pragma once
// Optimised colour tables, chosen by libimagequant and refined by a few k-means passes.

#include <span>
#include <vector>

#include "platform/imaging/RgbaImage.h"

namespace imaging {

// One table of at most `colours` entries (2 to 256) that suits all the pictures
// together, as if they were one picture, for mapping each pixel to its nearest entry. Empty for no
// pictures. Throws ImageError when the quantiser fails.
std::vector<Rgb> OptimisedTable(std::span<const RgbaImage* const> pictures, int colours);

}  // namespace imaging

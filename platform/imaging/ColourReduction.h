#pragma once
// Reduction of a picture to a given colour table. The table is used exactly as given:
// no entry is changed, dropped or reordered.

#include <cstdint>
#include <span>

#include "platform/imaging/RgbaImage.h"

namespace imaging {

// The index of the entry nearest to the colour (squared distance in RGB); the lowest
// index wins a tie. The table must not be empty.
int NearestEntry(std::span<const Rgb> table, Rgb colour);

// Writes one table index per pixel (row by row) into `indices`, which holds
// width * height entries. Without dithering each pixel takes its nearest entry; with
// dithering seven eighths of the error of each pixel is spread over its neighbours
// (Floyd-Steinberg, alternate rows right to left). Alpha is ignored. The table must not be empty.
void ReduceToTable(const RgbaImage& image, std::span<const Rgb> table, bool dither,
                   std::span<std::uint8_t> indices);

}  // namespace imaging

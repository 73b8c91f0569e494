#pragma once
// Slides for tests: synthetic pictures and palettes, images drawn with ImageMagick's
// convert, and the screen our decoder shows after a stream of packs.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "author/slides/Slide.h"
#include "cdg/DisplayState.h"
#include "cdg/IndexedPicture.h"
#include "cdg/Pack.h"

namespace slide_fixtures {

// A palette of 16 random colours with the low four bits of every component set.
slides::Palette RandomPalette(std::mt19937& random);

// A picture that shares about a third of its tiles with `previous` and fills the rest
// with one colour, a few colours or noise, so that every tile method is needed.
cdg::IndexedPicture RandomPicture(std::mt19937& random, const cdg::IndexedPicture& previous);

// Gives the slide a reduced picture and palette directly, without an image file.
void SetPictures(slides::Slide& slide, const cdg::IndexedPicture& picture,
                 const slides::Palette& palette);

// Runs ImageMagick's convert with the arguments; false when it fails or is missing.
bool Convert(const std::vector<std::string>& args);

// The 288 x 192 colour indices the viewer sees at the display origin.
cdg::IndexedPicture VisibleScreen(const cdg::DisplayState& state);

// Colour table entry i as the decoder holds it, as a colour value.
cdg::ColourValue DecodedColour(const cdg::DisplayState& state, int i);

// What the screen shows of a colour: the high four bits of each component, times 17.
cdg::ColourValue ShownColour(cdg::ColourValue colour);

// Packs of a .cdg file's bytes.
std::vector<cdg::Pack> PacksOf(const std::vector<std::uint8_t>& bytes);

// The index of the first pixel where two pictures differ, or -1.
int FirstDifference(const cdg::IndexedPicture& a, const cdg::IndexedPicture& b);

}  // namespace slide_fixtures

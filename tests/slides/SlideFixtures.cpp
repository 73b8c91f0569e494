/*
 * Builds slides and pictures for tests and reads back what the decoder shows. RandomPalette and
 * RandomPicture take one shared `std::mt19937`, so a seeded generator gives the same slides on
 * every run. SetPictures puts a picture and palette straight into a slide, bypassing image files,
 * and Convert draws real image files with ImageMagick when it is installed. VisibleScreen,
 * DecodedColour, ShownColour, PacksOf and FirstDifference turn decoder state and .cdg bytes into
 * values tests can compare.
 */
#include "tests/slides/SlideFixtures.h"

#include <QStandardPaths>

#include <algorithm>

#include "author/slides/SlideList.h"
#include "cdg/Renderer.h"
#include "tests/support/TestFiles.h"

namespace slide_fixtures {

slides::Palette RandomPalette(std::mt19937& random) {
    slides::Palette palette{};
    for (auto& colour : palette) {
        // Masks each draw to 24 bits before `WithLowBits` adjusts it.
        colour = slides::WithLowBits(static_cast<cdg::ColourValue>(random() & 0xFFFFFF));
    }
    return palette;
}

cdg::IndexedPicture RandomPicture(std::mt19937& random, const cdg::IndexedPicture& previous) {
    cdg::IndexedPicture picture;
    // Gives a value in [0, n) by taking the draw modulo n.
    const auto below = [&random](int n) {
        return static_cast<std::uint8_t>(random() % static_cast<unsigned>(n));
    };
    // 16 rows by 48 columns of 6 x 12 tiles cover 288 x 192 pixels.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 48; ++column) {
            // Kinds 0–1 (two in six) copy the tile from `previous`, 2 fills one colour, 3–4 pick
            // from three drawn colours per pixel, and 5 is noise. The three colours are drawn for
            // every tile, whatever its kind.
            const int kind = below(6);
            const std::array<std::uint8_t, 3> few{below(16), below(16), below(16)};
            for (int j = 0; j < 12; ++j) {
                for (int i = 0; i < 6; ++i) {
                    const int x = 6 * column + i;
                    const int y = 12 * row + j;
                    std::uint8_t value = 0;
                    switch (kind) {
                        case 0:
                        case 1:
                            value = previous.At(x, y);
                            break;
                        case 2:
                            value = few[0];
                            break;
                        case 3:
                        case 4:
                            value = few[static_cast<std::size_t>(below(3))];
                            break;
                        default:
                            value = below(16);
                            break;
                    }
                    picture.At(x, y) = value;
                }
            }
        }
    }
    return picture;
}

void SetPictures(slides::Slide& slide, const cdg::IndexedPicture& picture,
                 const slides::Palette& palette) {
    slide.SetPalette(palette);
    // The reduced picture and its colour table are set together from the same palette, as if an
    // image had been reduced.
    slide.pictures.reduced = picture;
    slide.pictures.table = palette;
}

bool Convert(const std::vector<std::string>& args) {
    // Looks for convert on the PATH; when it is absent the caller gets false and can skip.
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        return false;
    }
    return testing_support::Run(convert.toStdString(), args).exitCode == 0;
}

cdg::IndexedPicture VisibleScreen(const cdg::DisplayState& state) {
    cdg::IndexedPicture picture;
    for (int y = 0; y < cdg::VisibleHeight; ++y) {
        for (int x = 0; x < cdg::VisibleWidth; ++x) {
            picture.At(x, y) = static_cast<std::uint8_t>(cdg::VisibleIndex(state, x, y));
        }
    }
    return picture;
}

cdg::ColourValue DecodedColour(const cdg::DisplayState& state, int i) {
    // The decoder's palette holds three bytes per entry, red, green then blue, so entry i starts
    // at byte 3i.
    const auto at = static_cast<std::size_t>(3 * i);
    return cdg::Rgb(state.palette[at], state.palette[at + 1], state.palette[at + 2]);
}

cdg::ColourValue ShownColour(cdg::ColourValue colour) {
    // Dividing by 16 keeps the high four bits, and multiplying by 17 spreads them over 0–255; for
    // example 0xAB (171) gives 10 × 17 = 170 (0xAA).
    return cdg::Rgb(cdg::RedOf(colour) / 16 * 17, cdg::GreenOf(colour) / 16 * 17,
                    cdg::BlueOf(colour) / 16 * 17);
}

std::vector<cdg::Pack> PacksOf(const std::vector<std::uint8_t>& bytes) {
    // Integer division drops any trailing bytes short of a whole pack.
    std::vector<cdg::Pack> packs(bytes.size() / cdg::PackBytes);
    for (std::size_t k = 0; k < packs.size(); ++k) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(k * cdg::PackBytes), cdg::PackBytes,
                    packs[k].begin());
    }
    return packs;
}

int FirstDifference(const cdg::IndexedPicture& a, const cdg::IndexedPicture& b) {
    const auto where = std::mismatch(a.pixels.begin(), a.pixels.end(), b.pixels.begin());
    // Returns the pixel index of the first mismatch, or -1 when every pixel of `a` matches `b`.
    return where.first == a.pixels.end() ? -1 : static_cast<int>(where.first - a.pixels.begin());
}

}  // namespace slide_fixtures

#include <gtest/gtest.h>

#include <set>

#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "tests/slides/SlideFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using slides::Slide;
using slides::SlideList;
using slides::WithLowBits;

// Colours on the levels the screen can show (multiples of 17), so that the optimised
// table can hold them exactly.
constexpr cdg::ColourValue Red = cdg::Rgb(255, 0, 0);
constexpr cdg::ColourValue Teal = cdg::Rgb(0, 136, 119);
constexpr cdg::ColourValue Grey = cdg::Rgb(68, 68, 68);
constexpr cdg::ColourValue Black = cdg::Rgb(15, 15, 15);

class PaletteOptimiser : public ::testing::Test {
protected:
    // A slide whose composed picture has the colours in bands of the given heights.
    int SlideOfBands(const std::vector<std::pair<cdg::ColourValue, int>>& bands) {
        const int n = list.AddSlide(true);
        imaging::RgbaImage& composed = list[n].pictures.composed;
        int y = 0;
        for (const auto& [colour, height] : bands) {
            for (int end = y + height; y < end; ++y) {
                for (int x = 0; x < 288; ++x) {
                    composed.Set(x, y,
                                 {static_cast<std::uint8_t>(cdg::RedOf(colour)),
                                  static_cast<std::uint8_t>(cdg::GreenOf(colour)),
                                  static_cast<std::uint8_t>(cdg::BlueOf(colour))});
                }
            }
        }
        return n;
    }

    SlideList list;
};

// Few colours: each once with its low bits set, the most used first, (15, 15, 15) for
// the rest; the chosen slides get it with their pictures rebuilt, the others keep theirs.
TEST_F(PaletteOptimiser, FewColoursInOrderOfUse) {
    const int a = SlideOfBands({{Red, 100}, {Teal, 60}, {Grey, 32}});
    const int b = SlideOfBands({{Teal, 30}, {Red, 162}});
    const int other = list.AddSlide(true);
    const slides::Palette before = list[other].PaletteColours();
    list.SetCurrent(a);
    list.Select(b, true);
    slides::OptimisePalette(list, false);

    slides::Palette expected{};
    expected.fill(Black);
    expected[0] = WithLowBits(Red);
    expected[1] = WithLowBits(Teal);
    expected[2] = WithLowBits(Grey);
    for (const int n : {a, b}) {
        EXPECT_EQ(list[n].PaletteColours(), expected);
        EXPECT_EQ(list[n].pictures.table, expected);
    }
    EXPECT_EQ(list[a].pictures.reduced.At(5, 5), 0);
    EXPECT_EQ(list[b].pictures.reduced.At(5, 5), 1);
    EXPECT_EQ(list[b].pictures.reduced.At(5, 100), 0);
    EXPECT_EQ(list[a].pictures.reduced.At(5, 120), 1);
    EXPECT_EQ(list[a].pictures.reduced.At(5, 180), 2);
    EXPECT_EQ(list[other].PaletteColours(), before);
}

TEST_F(PaletteOptimiser, EqualWeightsPutTheLargerColourFirst) {
    const int n = SlideOfBands({{Grey, 96}, {Teal, 96}});
    const std::vector<const Slide*> chosen{&list[n]};
    const slides::Palette palette = slides::OptimisedPalette(chosen);
    EXPECT_EQ(palette[0], WithLowBits(Teal));  // 0x778800 beats 0x444444
    EXPECT_EQ(palette[1], WithLowBits(Grey));
}

// A photograph-like picture: 16 different colours, every one with its low bits set.
TEST_F(PaletteOptimiser, PhotographsGetSixteenColoursWithLowBits) {
    testing_support::TempDir dir;
    const std::string image = dir.File("plasma.png");
    ASSERT_TRUE(slide_fixtures::Convert({"-seed", "4", "-size", "320x200", "plasma:", image}));
    const int n = list.AddSlide(true);
    list[n].SetImagePath(image);
    slides::CreateAllPix(list[n]);
    const std::vector<const Slide*> chosen{&list[n]};
    const slides::Palette palette = slides::OptimisedPalette(chosen);
    const std::set<cdg::ColourValue> distinct(palette.begin(), palette.end());
    EXPECT_GE(distinct.size(), 12u);
    for (const cdg::ColourValue colour : palette) {
        EXPECT_EQ(colour & 0x0F0F0F, 0x0F0F0Fu) << std::hex << colour;
    }
}

// Any number of slides, far beyond one tall picture's 32767 rows.
TEST_F(PaletteOptimiser, ManySlidesTogether) {
    for (int n = 0; n < 200; ++n) {
        SlideOfBands({{n % 2 == 0 ? Red : Teal, 192}});
    }
    slides::OptimisePalette(list, true);
    for (int n = 0; n < list.Count(); ++n) {
        EXPECT_EQ(list[n].PaletteColour(0), WithLowBits(Teal)) << n;
        EXPECT_EQ(list[n].PaletteColour(1), WithLowBits(Red)) << n;
    }
}

}  // namespace

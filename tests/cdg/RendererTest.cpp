/*
 * Checks the two renderings of a DisplayState into RGB images, 3 bytes per pixel. RenderVisible
 * shows a 288 by 192 window whose top-left is the memory pixel at the display origin, enlarged by
 * the zoom factor, with the border colour wherever the window goes past the memory; RenderMemory
 * shows the whole 300 by 216 memory. In the ramp memory the grey level gives the column, so each
 * test can tell which memory pixel an image pixel came from.
 */
#include <gtest/gtest.h>

#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"
#include "tests/support/Packs.h"

namespace {

using testing_support::GraphicsPack;

std::array<std::uint8_t, 3> PixelAt(const cdg::RgbImage& image, int x, int y) {
    // Row-major, three bytes (red, green, blue) per pixel.
    const auto i = (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// A memory whose pixel (x, y) holds index x mod 16, with a grey ramp palette.
cdg::DisplayState Ramp() {
    cdg::DisplayState state;
    for (int y = 0; y < cdg::MemoryHeight; ++y) {
        for (int x = 0; x < cdg::MemoryWidth; ++x) {
            state.At(x, y) = static_cast<std::uint8_t>(x % 16);
        }
    }
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Three palette bytes per index; 17 * i spreads 0 to 15 over 0 to 255.
            state.palette[static_cast<std::size_t>(3 * i + c)] = static_cast<std::uint8_t>(17 * i);
        }
    }
    return state;
}

TEST(Renderer, ShowsTheWindowAtTheDisplayOrigin) {
    cdg::DisplayState state = Ramp();
    // The origin is the memory pixel shown at image (0, 0); this is three columns past the reset
    // origin.
    state.originX = 6 + 3;
    const cdg::RgbImage image = cdg::RenderVisible(state, 1);
    ASSERT_EQ(image.width, 288);
    ASSERT_EQ(image.height, 192);
    EXPECT_EQ(PixelAt(image, 0, 0)[0], 17 * (9 % 16));        // memory column 9
    EXPECT_EQ(PixelAt(image, 287, 191)[0], 17 * (296 % 16));  // memory column 296
}

TEST(Renderer, ZoomMakesEachPixelABlock) {
    const cdg::DisplayState state = Ramp();
    const cdg::RgbImage image = cdg::RenderVisible(state, 2);
    ASSERT_EQ(image.width, 576);
    ASSERT_EQ(image.height, 384);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // At zoom 2 image column x shows memory column 6 + x / 2, so each memory pixel covers
            // a 2 by 2 block.
            EXPECT_EQ(PixelAt(image, x, y)[1], 17 * ((6 + x / 2) % 16)) << x << "," << y;
        }
    }
}

TEST(Renderer, OffsetsPastTheMemoryShowTheBorderColour) {
    cdg::DisplayState state;
    cdg::PackDecoder decoder(state);
    decoder.ShowCode(1, GraphicsPack(30, {0, 0, 0x3C, 0x0F}));  // colour 1: (255, 0, 255)
    decoder.ShowCode(2, GraphicsPack(31, {0, 0, 0x3F, 0x30}));  // colour 9: (255, 255, 0)
    decoder.ShowCode(3, GraphicsPack(1, {1}));
    decoder.ShowCode(4, GraphicsPack(2, {9}));
    // Offsets 7 and 15 put the origin at (13, 27): image (286, 188) is memory (299, 215), the last
    // pixel, and one step further right or down leaves the memory.
    decoder.ShowCode(5, GraphicsPack(24, {0, 0x07, 0x0F}));  // offsets 7 and 15
    EXPECT_EQ(state.BorderColour(), cdg::Rgb(255, 255, 0));
    const cdg::RgbImage image = cdg::RenderVisible(state, 1);
    const std::array<std::uint8_t, 3> magenta{255, 0, 255};
    const std::array<std::uint8_t, 3> yellow{255, 255, 0};
    EXPECT_EQ(PixelAt(image, 286, 188), magenta);  // memory (299, 215)
    EXPECT_EQ(PixelAt(image, 287, 0), yellow);     // memory column 300
    EXPECT_EQ(PixelAt(image, 0, 189), yellow);     // memory row 216
}

TEST(Renderer, MemoryImageCoversTheBorderArea) {
    const cdg::DisplayState state = Ramp();
    const cdg::RgbImage image = cdg::RenderMemory(state);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 216);
    // Column 299 holds index 299 % 16 = 11, so its blue is 187.
    EXPECT_EQ(PixelAt(image, 299, 215)[2], 17 * (299 % 16));
}

}  // namespace

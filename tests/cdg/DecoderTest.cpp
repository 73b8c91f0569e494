/*
 * Drives PackDecoder one pack at a time through ShowCode and checks what it writes into
 * DisplayState: pixels, palette, border, display origin and the changed flag. The Decoder fixture
 * numbers packs 1, 2, ... across all Decode calls of a test, so only a test's first call starts
 * from the reset that pack 1 brings. A RecordingHost stands in for the host. It logs each repaint
 * and checkpoint request under the pack number set just before ShowCode, which lets tests check
 * the repaint schedule and whether a checkpoint or a repaint comes first. The last two tests run
 * the decoder without a host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"
#include "tests/support/Packs.h"

namespace {

using cdg::DisplayState;
using cdg::Pack;
using cdg::PackDecoder;
using testing_support::GraphicsPack;
using testing_support::TilePack;

// Records what the decoder asks of its host; a repaint clears `changed` as the real one does.
class RecordingHost : public cdg::DecoderHost {
public:
    explicit RecordingHost(DisplayState& state) : state_(state) {}
    void PaintDisplay() override {
        // Stores the number the fixture set before ShowCode, so repaints lists the packs that
        // caused a repaint.
        repaints.push_back(currentPack);
        events.push_back("paint " + std::to_string(currentPack));
        // The schedule test relies on this clearing: after the repaint at pack 15 nothing is
        // changed, so pack 30 gets no repaint although it is a multiple of 15.
        state_.changed = false;
    }
    void SaveCheckpoint(std::int32_t n) override {
        checkpoints.push_back(n);
        events.push_back("checkpoint " + std::to_string(n));
        // Pixel (0, 0) at the moment of the checkpoint shows whether the pack's own effect was
        // applied before SaveCheckpoint was called.
        pixelAtCheckpoint.push_back(state_.At(0, 0));
    }
    int currentPack = 0;
    std::vector<int> repaints;
    std::vector<int> checkpoints;
    std::vector<int> pixelAtCheckpoint;
    // Paints and checkpoints in one list in call order, so a test can check which came first.
    std::vector<std::string> events;

private:
    DisplayState& state_;
};

class Decoder : public ::testing::Test {
protected:
    // Decodes the packs as packs 1, 2, ... from the reset state.
    void Decode(const std::vector<Pack>& packs) {
        for (const Pack& pack : packs) {
            // number survives between calls, so a second Decode continues at the next pack instead
            // of resetting again; currentPack is set first so the host records this pack's number.
            host.currentPack = ++number;
            decoder.ShowCode(number, pack);
        }
    }
    std::vector<std::uint8_t> Column(int x) const {
        std::vector<std::uint8_t> column;
        for (int y = 0; y < cdg::MemoryHeight; ++y) {
            column.push_back(state.At(x, y));
        }
        return column;
    }
    // Declared in this order because host refers to state and decoder to both, and members are
    // built in declaration order.
    DisplayState state;
    RecordingHost host{state};
    PackDecoder decoder{state, &host};
    int number = 0;
};

TEST_F(Decoder, EmptyPacksLeaveTheResetScreen) {
    // Non-zero pixels, border and palette beforehand show that pack 1 clears all three rather than
    // that they merely started at zero.
    std::fill(state.pixels.begin(), state.pixels.end(), 7);
    state.border = 3;
    state.palette.fill(200);
    Decode(std::vector<Pack>(100, cdg::EmptyPack));
    EXPECT_TRUE(
        std::all_of(state.pixels.begin(), state.pixels.end(), [](auto p) { return p == 0; }));
    EXPECT_EQ(state.border, 0);
    EXPECT_EQ(state.BorderColour(), 0u);
    // The reset origin is one tile, 6 by 12 pixels (compare At(6 * column, 12 * row) below), in
    // from the memory's top-left corner.
    EXPECT_EQ(state.originX, 6);
    EXPECT_EQ(state.originY, 12);
}

TEST_F(Decoder, PackOneResetsWhateverItsCommand) {
    std::fill(state.pixels.begin(), state.pixels.end(), 9);
    Decode({GraphicsPack(2, {4})});  // a border preset as pack 1: reset, then applied
    EXPECT_EQ(state.At(100, 100), 0);
    EXPECT_EQ(state.border, 4);
}

TEST_F(Decoder, MemoryPresetFillsAndPutsTheOriginBack) {
    // Pack 1, a scroll copy with offsets 3 and 7, moves only the origin, to (9, 19); pack 2
    // presets with 0x35, whose low nibble 5 is the colour, and puts the origin back.
    Decode({GraphicsPack(24, {0, 3, 7}), GraphicsPack(1, {0x35, 9})});
    EXPECT_EQ(state.originX, 6);
    EXPECT_EQ(state.originY, 12);
    EXPECT_TRUE(
        std::all_of(state.pixels.begin(), state.pixels.end(), [](auto p) { return p == 5; }));
}

TEST_F(Decoder, TileBlocksOutsideTheGridOrOnHighChannelsDoNothing) {
    struct Case {
        int colour0, colour1, row, column;
        bool drawn;
    };
    // Rows 0 to 17 and columns 0 to 49 exist; the high bits of the second colour byte give the
    // channel, and channels 0 and 1 are drawn while channel 2 is not.
    const Case cases[] = {
        {0x01, 0x02, 18, 0, false},  // row 18
        {0x01, 0x02, 0, 50, false},  // column 50
        {0x01, 0x22, 0, 0, false},   // channel 2
        {0x01, 0x12, 0, 0, true},    // channel 1 is drawn
        {0x01, 0x02, 17, 49, true},  // the last tile of the border area
    };
    for (const Case& c : cases) {
        // number goes back to 0 after each case, so this empty pack is pack 1 again and resets the
        // memory before the next tile.
        Decode({cdg::EmptyPack});
        // Cleared so the check below sees only what the tile pack does to the flag.
        state.changed = false;
        // For a tile outside the grid the last row or column is checked instead and must still
        // hold 0; a drawn tile with mask 0x3F gives colour 2, the low nibble of the second colour
        // byte.
        const int row = std::min(c.row, 17);
        const int column = std::min(c.column, 49);
        host.currentPack = ++number;
        decoder.ShowCode(number, TilePack(false, c.colour0, c.colour1, c.row, c.column, 0x3F));
        EXPECT_EQ(state.At(6 * column, 12 * row), c.drawn ? 2 : 0) << c.row << "," << c.column;
        EXPECT_EQ(state.changed, c.drawn);
        number = 0;
    }
}

TEST_F(Decoder, TileLinesUseSixBitsLeftmostFirst) {
    // Row 2, column 4 puts the tile's top-left at (24, 24); 0 bits take colour 3 and 1 bits colour
    // 12, and byte 8 is the first of the line bytes.
    Pack pack = TilePack(false, 3, 12, 2, 4, 0xFF);
    pack[8] = 0x21;  // line 0: 100001
    Decode({pack});
    const int left = 24, top = 24;
    // Bit 5 is the leftmost pixel: 0x21 sets bits 5 and 0, so the first and sixth pixels take
    // colour 12 and the four between take 3.
    const std::vector<int> line0 = {12, 3, 3, 3, 3, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(state.At(left + i, top), line0[static_cast<std::size_t>(i)]);
        EXPECT_EQ(state.At(left + i, top + 1), 12);  // 0xFF: bits 6 and 7 are ignored
    }
    EXPECT_EQ(state.At(left + 6, top + 1), 0);  // the next tile is untouched
}

TEST_F(Decoder, XorTilesCombineAndUndoThemselves) {
    Decode({TilePack(false, 5, 9, 3, 3, 0x2A)});
    const auto before = state.pixels;
    const Pack xorPack = TilePack(true, 0, 6, 3, 3, 0x0F);
    // Pack 2, so no reset; in XOR mode each pixel is XORed with the colour its bit selects.
    Decode({xorPack});
    // colour0 = 0: only the pixels whose bit is 1 change.
    EXPECT_EQ(state.At(18, 36), 9);          // bit 5 of 0x0F is 0, pixel was 9 (bit 5 of 0x2A)
    EXPECT_EQ(state.At(18 + 5, 36), 5 ^ 6);  // bit 0 is 1, pixel was 5
    // Pack 3 applies the same XOR again, and x ^ c ^ c == x.
    Decode({xorPack});
    EXPECT_EQ(state.pixels, before);
}

TEST_F(Decoder, ColourTableBytesBecomeEightBitComponents) {
    struct Case {
        int a, b;
        cdg::ColourValue colour;
    };
    // Red is bits 5 to 2 of the first byte, green bits 1 and 0 of the first then 5 and 4 of the
    // second, blue bits 3 to 0 of the second; a 4-bit v becomes 17 * v. 0xC7, 0xE2 mask to 0x07,
    // 0x22: red 1, green 11 then 10 = 14, blue 2.
    const Case cases[] = {
        {0x3F, 0x3F, cdg::Rgb(255, 255, 255)},
        {0x20, 0x00, cdg::Rgb(136, 0, 0)},
        {0x03, 0x30, cdg::Rgb(0, 255, 0)},
        {0xC7, 0xE2, cdg::Rgb(17 * 1, 17 * 14, 17 * 2)},  // bits 6 and 7 never count
    };
    for (const Case& c : cases) {
        // A high load covers entries 8 to 15, two bytes each; data bytes 6 and 7 are the fourth
        // pair, entry 11.
        Decode({GraphicsPack(31, {0, 0, 0, 0, 0, 0, c.a, c.b})});
        EXPECT_EQ(state.ColourOf(11), c.colour) << c.a << " " << c.b;
    }
}

TEST_F(Decoder, ScrollPresetRightFillsTheEnteringColumns) {
    std::mt19937 random(7);
    Decode({cdg::EmptyPack});
    for (auto& p : state.pixels) {
        p = static_cast<std::uint8_t>(random() % 16);
    }
    const DisplayState old = state;
    // A preset with colour 5 and horizontal bits 0x10 moves the memory 6 pixels right and fills
    // the entering columns with 5 instead of wrapping them.
    Decode({GraphicsPack(20, {5, 0x10, 0})});
    for (int y = 0; y < cdg::MemoryHeight; ++y) {
        for (int x = 0; x < cdg::MemoryWidth; ++x) {
            const int expected = x < 6 ? 5 : old.At(x - 6, y);
            ASSERT_EQ(state.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(Decoder, ScrollsWrapAroundInEveryDirection) {
    std::mt19937 random(11);
    Decode({cdg::EmptyPack});
    for (auto& p : state.pixels) {
        p = static_cast<std::uint8_t>(random() % 16);
    }
    struct Case {
        int h, v, dx, dy;
    };
    // dx and dy say where each pixel came from: horizontal 0x10 moves right by 6, 0x20 left;
    // vertical 0x10 moves down by 12, 0x20 up.
    const Case cases[] = {{0x10, 0, -6, 0},
                          {0x20, 0, 6, 0},
                          {0, 0x10, 0, -12},
                          {0, 0x20, 0, 12},
                          {0x20, 0x10, 6, -12}};
    for (const Case& c : cases) {
        const DisplayState old = state;
        // A scroll copy wraps what leaves one edge in at the other; its colour byte 9 is not used.
        Decode({GraphicsPack(24, {9, c.h, c.v})});
        for (int y = 0; y < cdg::MemoryHeight; ++y) {
            for (int x = 0; x < cdg::MemoryWidth; ++x) {
                // Adding the width or height before % keeps the index non-negative when dx or dy
                // is negative.
                const int fromX = (x + c.dx + cdg::MemoryWidth) % cdg::MemoryWidth;
                const int fromY = (y + c.dy + cdg::MemoryHeight) % cdg::MemoryHeight;
                ASSERT_EQ(state.At(x, y), old.At(fromX, fromY)) << c.h << " " << c.v;
            }
        }
    }
    // Eighteen scrolls up bring the memory back where it started.
    const auto start = state.pixels;
    // 18 * 12 = 216 rows, the memory height.
    for (int i = 0; i < 18; ++i) {
        Decode({GraphicsPack(24, {0, 0, 0x20})});
    }
    EXPECT_EQ(state.pixels, start);
}

TEST_F(Decoder, ScrollWithoutCommandsOnlyMovesTheOrigin) {
    Decode({GraphicsPack(1, {4})});
    const auto pixels = state.pixels;
    // The low bits are offsets added to the reset origin: 6 + 3 = 9, 12 + 0x0B = 23; no direction
    // bits are set, so no pixel moves and colour 7 is never written.
    Decode({GraphicsPack(20, {7, 0x03, 0x0B})});
    EXPECT_EQ(state.pixels, pixels);
    EXPECT_EQ(state.originX, 9);
    EXPECT_EQ(state.originY, 23);
}

TEST_F(Decoder, IgnoredPacksChangeNothing) {
    // Colour 4 everywhere and a white entry 0 differ from the reset values, so any reset or change
    // would show.
    Decode({GraphicsPack(1, {4}), GraphicsPack(30, {0x3F, 0x3F})});
    state.changed = false;
    const DisplayState before = state;
    Pack otherCommand = GraphicsPack(1, {7});
    // Command byte 8 instead of 9 on what is otherwise a memory preset of colour 7, which would
    // show if it ran.
    otherCommand[0] = 8;
    for (const Pack& pack :
         {GraphicsPack(28, {1, 2, 3}), GraphicsPack(3, {1}), GraphicsPack(8, {1}), otherCommand}) {
        Decode({pack});
        EXPECT_EQ(state.pixels, before.pixels);
        EXPECT_EQ(state.palette, before.palette);
        EXPECT_FALSE(state.changed);
    }
}

TEST_F(Decoder, RepaintsFollowTheScheduleAndItsExceptions) {
    // Pack 1's reset brings no repaint of its own: the first expected entry is 15.
    std::vector<Pack> packs(40, cdg::EmptyPack);
    packs[3 - 1] = GraphicsPack(1, {2});    // changed, shown at pack 15
    packs[20 - 1] = GraphicsPack(2, {3});   // border preset: shown at once
    packs[25 - 1] = GraphicsPack(30, {1});  // low load: never by itself...
    packs[30 - 1] = GraphicsPack(30, {1});  // ...not even on a multiple of 15
    packs[33 - 1] = GraphicsPack(31, {1});  // high load: at once
    Decode(packs);
    EXPECT_EQ(host.repaints, (std::vector<int>{15, 20, 33}));
}

TEST_F(Decoder, CatchUpSuppressesRepaintsButNotTheReset) {
    // With catch-up on, the changed memory, the border preset and the high load each go without a
    // repaint.
    decoder.SetCatchUp(true);
    Decode({GraphicsPack(1, {2}), GraphicsPack(2, {3}), GraphicsPack(31, {1})});
    EXPECT_TRUE(host.repaints.empty());
    host.currentPack = 0;
    // Pack number 0, still in catch-up, resets the memory (colour 2 is gone) and is repainted,
    // recorded as 0.
    decoder.ShowCode(0, cdg::EmptyPack);
    EXPECT_EQ(host.repaints, std::vector<int>{0});
    EXPECT_TRUE(
        std::all_of(state.pixels.begin(), state.pixels.end(), [](auto p) { return p == 0; }));
}

TEST_F(Decoder, CheckpointsComeEvery3000PacksAfterThePackAndBeforeTheRepaint) {
    // Checkpoints come at 3000 and 6000 only: none at pack 1 or at 6001.
    std::vector<Pack> packs(6001, cdg::EmptyPack);
    packs[3000 - 1] = GraphicsPack(1, {6});
    Decode(packs);
    EXPECT_EQ(host.checkpoints, (std::vector<int>{3000, 6000}));
    EXPECT_EQ(host.pixelAtCheckpoint.front(), 6);  // the pack's own effect is in the copy
    const auto checkpoint = std::find(host.events.begin(), host.events.end(), "checkpoint 3000");
    ASSERT_NE(checkpoint, host.events.end());
    // 3000 is a multiple of 15 and pack 3000 changed the memory, so it is also repainted, right
    // after its checkpoint.
    EXPECT_EQ(*std::next(checkpoint), "paint 3000");
}

TEST(Checkpoint, RestoresTheStateItWasTakenFrom) {
    DisplayState state;
    PackDecoder decoder(state);
    decoder.ShowCode(1, GraphicsPack(31, {0x3F, 0x3F}));
    decoder.ShowCode(2, TilePack(false, 1, 15, 4, 4, 0x15));
    // Bytes 0x12 and 0x25 set offsets 2 and 5, so the origin differs from the reset one and its
    // restore is checked too.
    decoder.ShowCode(3, GraphicsPack(24, {0, 0x12, 0x25}));
    decoder.ShowCode(4, GraphicsPack(2, {8}));
    const cdg::Checkpoint saved = cdg::Checkpoint::Take(state);
    const DisplayState before = state;
    decoder.ShowCode(5, GraphicsPack(1, {3}));
    decoder.ShowCode(6, GraphicsPack(30, {0x11, 0x22}));
    // Cleared so the last check proves that Restore sets changed.
    state.changed = false;
    saved.Restore(state);
    EXPECT_EQ(state.pixels, before.pixels);
    EXPECT_EQ(state.palette, before.palette);
    EXPECT_EQ(state.border, 8);
    EXPECT_EQ(state.originX, before.originX);
    EXPECT_EQ(state.originY, before.originY);
    EXPECT_TRUE(state.changed);
}

TEST(DecoderInput, AnyBytesDecodeSafely) {
    std::mt19937 random(1234);
    DisplayState state;
    PackDecoder decoder(state);
    Pack pack;
    for (int n = 1; n <= 20000; ++n) {
        for (auto& b : pack) {
            b = static_cast<std::uint8_t>(random());
        }
        // Every third pack gets command byte 9 so random instructions and data reach the graphics
        // handling.
        if (n % 3 == 0) {
            pack[0] = 9;  // mostly graphics, any instruction and data
        }
        decoder.ShowCode(n, pack);
        // However random the bytes, the origin stays within offsets 0 to 7 and 0 to 15 of the
        // reset origin: 6 + 7 = 13, 12 + 15 = 27.
        ASSERT_GE(state.originX, 6);
        ASSERT_LE(state.originX, 13);
        ASSERT_LE(state.originY, 27);
    }
    // The final state must still render as the 288 by 192 window, 3 bytes per pixel.
    const auto image = cdg::RenderVisible(state, 1);
    EXPECT_EQ(image.rgb.size(), 288u * 192u * 3u);
}

}  // namespace

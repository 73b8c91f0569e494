/*
 * Checks the tile encoder. Determine_Packs turns the set of values a tile needs into packs of two
 * colours and a selector per value, and CreateTile writes one 6 x 12 tile either as plain packs,
 * where the first pack sets colours, or as XOR packs that change what the reference already shows.
 * The plan tests replay each plan by hand. The round-trip test builds a screen from the shifted
 * reference, feeds every tile's packs to PackDecoder and compares the screen with the new picture.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "cdg/PackDecoder.h"
#include "cdg/TileEncoder.h"

namespace {

using cdg::IndexedPicture;
using cdg::PackPlan;
using cdg::TileMethod;

// Each case gives the expected colour pair of every pack and, for each value, the selector it gets
// in each pack.
TEST(DeterminePacks, WorkedPlans) {
    struct Case {
        TileMethod method;
        std::vector<int> values;
        std::vector<std::pair<int, int>> colours;
        // For each value listed: its selectors in packs 1..k.
        std::vector<std::pair<int, std::vector<int>>> selectors;
    };
    // With all sixteen values, pack p adds bit p, so value v selects colour1 in pack p exactly
    // when bit p of v is set.
    std::vector<int> all16(16);
    std::iota(all16.begin(), all16.end(), 0);
    std::vector<std::pair<int, std::vector<int>>> bitsOfEach;
    for (int v = 0; v < 16; ++v) {
        bitsOfEach.push_back({v, {v & 1, (v >> 1) & 1, (v >> 2) & 1, (v >> 3) & 1}});
    }
    const TileMethod P = TileMethod::Plain;
    const TileMethod E = TileMethod::Difference;
    // For Plain {1, 2, 3} value 3 takes colour0 of pack one (1) and colour1 of pack two (2), so 1
    // XOR 2 = 3, while value 1 gets 1 XOR 0; in Difference a lone 0 needs no pack, since XOR with
    // 0 changes nothing.
    const std::vector<Case> cases = {
        {P, {5}, {{5, 0}}, {{5, {0}}}},
        {P, {0}, {{0, 0}}, {{0, {1}}}},
        {P, {7, 9}, {{7, 9}}, {{7, {0}}, {9, {1}}}},
        {P, {1, 2, 3}, {{1, 2}, {0, 2}}, {{1, {0, 0}}, {2, {1, 0}}, {3, {0, 1}}}},
        {P,
         {1, 2, 4, 8},
         {{1, 2}, {0, 5}, {0, 9}},
         {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {4, {0, 1, 0}}, {8, {0, 0, 1}}}},
        {P, all16, {{0, 1}, {0, 2}, {0, 4}, {0, 8}}, bitsOfEach},
        {E, {0}, {}, {}},
        {E, {3}, {{3, 0}}, {{3, {0}}}},
        {E, {0, 3}, {{0, 3}}, {{0, {0}}, {3, {1}}}},
    };
    for (const Case& c : cases) {
        cdg::ValueSet set;
        for (const int v : c.values) {
            set.set(static_cast<std::size_t>(v));
        }
        PackPlan plan;
        const int k = cdg::Determine_Packs(c.method, set, plan);
        ASSERT_EQ(k, static_cast<int>(c.colours.size())) << c.values.size() << " values";
        for (int p = 0; p < k; ++p) {
            EXPECT_EQ(plan.colour0[static_cast<std::size_t>(p)],
                      c.colours[static_cast<std::size_t>(p)].first);
            EXPECT_EQ(plan.colour1[static_cast<std::size_t>(p)],
                      c.colours[static_cast<std::size_t>(p)].second);
        }
        for (const auto& [value, selectors] : c.selectors) {
            for (int p = 0; p < k; ++p) {
                EXPECT_EQ(
                    plan.selector[static_cast<std::size_t>(p)][static_cast<std::size_t>(value)],
                    selectors[static_cast<std::size_t>(p)])
                    << "value " << value << " pack " << p + 1;
            }
        }
    }
}

TEST(DeterminePacks, NeverNeedsMoreThanFourPacks) {
    PackPlan plan;
    // Every non-empty subset of the sixteen values, 65535 masks, goes through both methods, and
    // each plan is replayed.
    for (unsigned mask = 1; mask < (1u << 16); ++mask) {
        const cdg::ValueSet set(mask);
        for (const TileMethod method : {TileMethod::Plain, TileMethod::Difference}) {
            const int k = cdg::Determine_Packs(method, set, plan);
            ASSERT_LE(k, 4);
            // Applying the plan gives every value its own colour (Plain) or XOR (Difference).
            for (int v = 0; v < 16; ++v) {
                // A plan of zero packs has nothing to replay.
                if (!set.test(static_cast<std::size_t>(v)) || k == 0) {
                    continue;
                }
                int result = 0;
                for (int p = 0; p < k; ++p) {
                    const auto i = static_cast<std::size_t>(p);
                    const int colour = plan.selector[i][static_cast<std::size_t>(v)]
                                           ? plan.colour1[i]
                                           : plan.colour0[i];
                    // Only Plain's first pack sets the colour outright; its later packs and every
                    // Difference pack XOR their colour in.
                    result = (method == TileMethod::Plain && p == 0) ? colour : result ^ colour;
                }
                ASSERT_EQ(result, v) << "mask " << mask;
            }
        }
    }
}

// One tile's packs written by CreateTile.
struct Encoded {
    // The return value of CreateTile, the number of packs it put in out.
    int count;
    cdg::PackCollector out;
};

Encoded Encode(const IndexedPicture& current, const IndexedPicture& reference, int c, int r,
               int screenColumn = -1, int screenRow = -1, int dx = 0, int dy = 0) {
    // A fresh encoder for each call, so nothing carries over from one tile to the next.
    cdg::TileEncoder encoder(current, reference);
    Encoded encoded{0, {}};
    encoded.count = encoder.CreateTile(encoded.out, c, r, screenColumn, screenRow, dx, dy);
    return encoded;
}

// c and r count from 1, so tile (c, r) covers x from 6(c-1) and y from 12(r-1).
void FillTile(IndexedPicture& picture, int c, int r, int colour) {
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 6; ++x) {
            picture.At(6 * (c - 1) + x, 12 * (r - 1) + y) = static_cast<std::uint8_t>(colour);
        }
    }
}

TEST(CreateTile, ChoosesTheCheaperMethod) {
    IndexedPicture blank;
    IndexedPicture grey;
    grey.pixels.fill(7);
    IndexedPicture fives;
    fives.pixels.fill(5);

    // Equal to its reference: nothing to write.
    EXPECT_EQ(Encode(grey, grey, 3, 3).count, 0);
    // Colour 0 over a blank reference: nothing; over colour 7: one pack.
    EXPECT_EQ(Encode(blank, blank, 1, 1).count, 0);
    const Encoded clear = Encode(blank, grey, 1, 1);
    ASSERT_EQ(clear.count, 1);
    // Byte 1 is 6 for a plain pack and 38 for an XOR pack, bytes 4 and 5 hold the two colours, and
    // from byte 8 each byte is one six-pixel line, 63 setting all six; clearing 7 to 0 costs one
    // pack either way.
    EXPECT_EQ(clear.out.packs[0][1], 6);  // a tie goes to the plain method
    EXPECT_EQ(clear.out.packs[0][4], 0);
    EXPECT_EQ(clear.out.packs[0][5], 0);
    EXPECT_EQ(clear.out.packs[0][8], 63);

    // One colour that differs anywhere: a normal pack (5, 0) with zero lines.
    IndexedPicture almost = fives;
    almost.At(0, 0) = 4;
    const Encoded single = Encode(fives, almost, 1, 1);
    ASSERT_EQ(single.count, 1);
    const std::vector<int> expected = {9, 6, 0, 0, 5, 0, 1, 1, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(single.out.packs[0].begin(), single.out.packs[0].end()), expected);

    // A difference of one value is one XOR pack where a rebuild needs two.
    IndexedPicture two = grey;
    FillTile(two, 2, 2, 7);
    for (int y = 12; y < 24; ++y) {
        // Tile (2, 2) starts at x 6, y 12, so its first column alternates 1 and 5 among the 7s.
        two.At(6, y) = y % 2 == 0 ? 1 : 5;  // three colours: a rebuild takes two packs
    }
    IndexedPicture twoShifted = two;
    // XOR with 3 turns 7, 1 and 5 into 4, 2 and 6: three values to rebuild, but one difference, 3,
    // to apply.
    for (auto& p : twoShifted.pixels) {
        p ^= 3;
    }
    const Encoded xorOnly = Encode(twoShifted, two, 2, 2);
    ASSERT_EQ(xorOnly.count, 1);
    EXPECT_EQ(xorOnly.out.packs[0][1], 38);
}

TEST(CreateTile, AllSixteenColoursTakeFourPacks) {
    IndexedPicture picture;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 6; ++x) {
            // (y * 6 + x) % 16 over 72 pixels covers all sixteen values, and against 9 the
            // differences v XOR 9 do too, so both methods need four packs and the tie gives one
            // plain pack, then three XOR packs.
            picture.At(x, y) = static_cast<std::uint8_t>((y * 6 + x) % 16);
        }
    }
    IndexedPicture reference;
    reference.pixels.fill(9);
    const Encoded encoded = Encode(picture, reference, 1, 1);
    ASSERT_EQ(encoded.count, 4);
    const std::vector<std::pair<int, int>> colours = {{0, 1}, {0, 2}, {0, 4}, {0, 8}};
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(encoded.out.packs[p][1], p == 0 ? 6 : 38);
        EXPECT_EQ(encoded.out.packs[p][4], colours[p].first);
        EXPECT_EQ(encoded.out.packs[p][5], colours[p].second);
    }
}

TEST(CreateTile, WritesTheScreenTileAsGivenAndReadsOutsideAsZero) {
    IndexedPicture picture;
    FillTile(picture, 1, 1, 4);
    IndexedPicture reference;
    reference.pixels.fill(4);
    // dx = -12 reads left of the picture: zeros, so the tile differs and is written.
    const Encoded outside = Encode(picture, reference, 1, 1, 49, 17, -12, 0);
    ASSERT_EQ(outside.count, 1);
    // Byte 6 carries the screen row and byte 7 the screen column, taken as given instead of from c
    // and r.
    EXPECT_EQ(outside.out.packs[0][6], 17);
    EXPECT_EQ(outside.out.packs[0][7], 49);
    // Read in place the tile equals its reference.
    EXPECT_EQ(Encode(picture, reference, 1, 1, 0, 0, 0, 0).count, 0);
}

// The screen after drawing reference tiles shifted by (dx, dy) into the visible window.
cdg::DisplayState ScreenShowing(const IndexedPicture& reference, int dx, int dy) {
    cdg::DisplayState state;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 288; ++x) {
            // The visible 288 x 192 area, 48 by 16 tiles, starts one tile in at (6, 12); reference
            // pixels shifted in from outside the picture are 0.
            state.At(6 + x, 12 + y) = reference.AtOrZero(x + dx, y + dy);
        }
    }
    return state;
}

TEST(CreateTile, RandomPicturesDecodeBackExactly) {
    // A fixed seed makes every run, and any failure, repeat exactly.
    std::mt19937 random(99);
    const std::pair<int, int> offsets[] = {{0, 0}, {-12, 0}, {12, 0}, {0, 24}, {0, -24}};
    for (const auto& [dx, dy] : offsets) {
        for (int round = 0; round < 2; ++round) {
            IndexedPicture picture;
            IndexedPicture reference;
            for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
                // Few colours per tile in one round (typical art), any colours in the other.
                const unsigned limit = round == 0 ? 3 : 16;
                picture.pixels[i] = static_cast<std::uint8_t>(random() % limit);
                reference.pixels[i] = static_cast<std::uint8_t>(random() % limit);
            }
            cdg::DisplayState state = ScreenShowing(reference, dx, dy);
            cdg::PackDecoder decoder(state);
            cdg::TileEncoder encoder(picture, reference);
            for (int r = 1; r <= 16; ++r) {
                for (int c = 1; c <= 48; ++c) {
                    cdg::PackCollector out;
                    // Each tile's packs are decoded onto the shared screen before the next tile is
                    // encoded.
                    ASSERT_LE(encoder.CreateTile(out, c, r, -1, -1, dx, dy), 4);
                    for (const cdg::Pack& pack : out.packs) {
                        decoder.ShowCode(2, pack);  // any number past the reset
                    }
                }
            }
            // Only the visible window is compared; the border around it is not.
            for (int y = 0; y < 192; ++y) {
                for (int x = 0; x < 288; ++x) {
                    ASSERT_EQ(state.At(6 + x, 12 + y), picture.At(x, y))
                        << "offset " << dx << "," << dy << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace

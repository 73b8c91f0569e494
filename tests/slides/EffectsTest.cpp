/*
 * Tests the slide effects that ApplyEffect turns into packs: the pack and scroll counts of each
 * built-in effect over an unchanged screen, and the offsets of the smooth scrolls. It also covers
 * block-order files, which ApplyEffect finds in the effects folder by name without regard to case
 * and which must be exactly 1536 bytes. Finally it checks ListEffects and FindEffectFile, which
 * offer the built-in names first, then the usable files of the folder, and report the files they
 * leave out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "author/slides/BlockOrder.h"
#include "author/slides/Effects.h"
#include "author/slides/SlideList.h"
#include "cdg/BinaryFile.h"
#include "tests/slides/SlideFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace slide_fixtures;
using slides::Slide;

// Byte 1 of a pack holds its command, and both scroll commands count.
bool IsScroll(const cdg::Pack& pack) {
    return pack[1] == cdg::ScrollPreset || pack[1] == cdg::ScrollCopy;
}

// A scroll pack that only sets the offsets.
bool IsOffsetOnly(const cdg::Pack& pack) {
    // Bytes 5 and 6 are the horizontal and vertical scroll bytes; under 16 their command bits are
    // clear, so only the offset bits can be set.
    return IsScroll(pack) && pack[5] < 16 && pack[6] < 16;
}

// An image path of "picture.png" or nothing chooses between a slide with an image and an empty
// one.
Slide BlankSlide(const std::string& effect, bool reverse, bool image, std::int32_t fade = 150) {
    Slide slide;
    slide.SetEffect(effect);
    slide.SetFlag(slides::ReverseField, reverse);
    slide.SetImagePath(image ? "picture.png" : "");
    slide.SetNumber(slides::FadeDurationField, fade);
    return slide;
}

// Packs of each effect for a blank picture over a blank screen, where no tile needs a
// pack: what is left are the border clearing, the scrolls, the palette steps and the
// closing palette packs.
TEST(ApplyEffect, PackBudgets) {
    struct Case {
        std::string effect;
        bool reverse;
        bool image;
        std::int32_t fade;
        std::size_t packs;
        std::size_t scrolls;
    };
    // Border clearing takes 96 packs for vertical scrolls and 32 for horizontal ones, and 2
    // closing palette packs end most cases. Plain scrolls use one scroll per tile row (16) or per
    // column (48). Names match without regard to case, and "(Vertical)" in a name brings the 96
    // border packs even with no file behind it. Fade palette counts stay even: 151 gives 150 and 5
    // gives 6.
    const std::vector<Case> cases = {
        {"Clear Screen", false, false, 150, 16, 0},
        {"Scroll (Vertical)", false, true, 150, 96 + 16 + 2, 16},
        {"Scroll (Vertical)", true, true, 150, 96 + 16 + 2, 16},
        {"scroll (horizontal)", false, true, 150, 32 + 48 + 2, 48},
        {"Scroll (Horizontal)", true, true, 150, 32 + 48 + 2, 48},
        {"Smooth Scroll (Vertical)", false, true, 150, 96 + 15 * 13 + 13 + 2, 15 * 13 + 13},
        {"Smooth Scroll (Vertical)", true, true, 150, 96 + 16 + 15 * 12 + 13 + 2, 16 + 180 + 13},
        {"Smooth Scroll (Horizontal)", false, true, 150, 32 + 47 * 6 + 6 + 48 + 2, 288 + 48},
        {"Smooth Scroll (Horizontal)", true, true, 150, 32 + 48 + 48 * 6 + 2, 48 + 288},
        {"Fade", false, true, 150, 2 + 150, 0},
        {"Fade", false, false, 150, 150 + 16, 0},
        {"Fade", false, true, 151, 2 + 150, 0},
        {"Fade", false, true, 5, 2 + 6, 0},
        {"Fade", false, true, 4, 2 + 4, 0},
        // Under 4 packs there is nothing to fade: one step straight to the end colours.
        {"Fade", false, true, 3, 2 + 2, 0},
        {"Fade", false, false, 0, 2 + 16, 0},
        {"Fade", false, false, -40, 2 + 16, 0},
        {"Top to Bottom", false, true, 150, 2, 0},
        {"My Wipe (Vertical)", true, true, 150, 96 + 2, 0},
    };
    const cdg::IndexedPicture blank{};
    for (const Case& c : cases) {
        cdg::PackCollector out;
        slides::ApplyEffect(out, BlankSlide(c.effect, c.reverse, c.image, c.fade), blank, {});
        const std::string what = c.effect + (c.reverse ? " reverse" : "") +
                                 (c.image ? "" : " empty") + " " + std::to_string(c.fade);
        EXPECT_EQ(out.packs.size(), c.packs) << what;
        EXPECT_EQ(
            static_cast<std::size_t>(std::count_if(out.packs.begin(), out.packs.end(), IsScroll)),
            c.scrolls)
            << what;
    }
}

TEST(ApplyEffect, SmoothScrollOffsets) {
    const cdg::IndexedPicture blank{};
    cdg::PackCollector horizontal;
    slides::ApplyEffect(horizontal, BlankSlide("Smooth Scroll (Horizontal)", false, true), blank,
                        {});
    // Forward, the horizontal smooth scroll makes 48 scrolls with 32 in the horizontal byte, plus
    // 47 × 6 + 6 = 288 offset-only packs.
    const auto left = std::count_if(horizontal.packs.begin(), horizontal.packs.end(),
                                    [](const cdg::Pack& p) { return IsScroll(p) && p[5] == 32; });
    EXPECT_EQ(left, 48);
    EXPECT_EQ(std::count_if(horizontal.packs.begin(), horizontal.packs.end(), IsOffsetOnly),
              47 * 6 + 6);

    cdg::PackCollector vertical;
    slides::ApplyEffect(vertical, BlankSlide("Smooth Scroll (Vertical)", true, true), blank, {});
    std::vector<int> lastOffsets;
    // The last two packs are the closing palette pair, so the 13 before them are the final
    // offsets, which must count down from 12 to 0.
    for (auto pack = vertical.packs.end() - 2 - 13; pack != vertical.packs.end() - 2; ++pack) {
        ASSERT_TRUE(IsOffsetOnly(*pack));
        lastOffsets.push_back((*pack)[6]);
    }
    EXPECT_EQ(lastOffsets, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

// Each Packs call builds a fresh slide from the same seeded pictures, so two calls can differ only
// through the effect name and direction.
class BlockEffects : public ::testing::Test {
protected:
    std::vector<cdg::Pack> Packs(const std::string& effect, bool reverse) {
        Slide slide = BlankSlide(effect, reverse, true);
        SetPictures(slide, current, palette);
        cdg::PackCollector out;
        slides::ApplyEffect(out, slide, reference, dir.Path());
        return out.packs;
    }

    testing_support::TempDir dir;
    // Every pixel differs from the reference, so that every tile takes packs.
    static cdg::IndexedPicture Differing(const cdg::IndexedPicture& reference,
                                         std::mt19937& random) {
        cdg::IndexedPicture picture;
        // (reference + 1 + k) % 16, with k from 0 to 14, reaches every index except the
        // reference's own: reference 15 with k 14 gives 14.
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            picture.pixels[i] =
                static_cast<std::uint8_t>((reference.pixels[i] + 1 + random() % 15) % 16);
        }
        return picture;
    }

    // Members start in declaration order, so random is seeded before palette, reference and
    // current draw from it in turn; reordering them changes all three.
    std::mt19937 random{5};
    slides::Palette palette = RandomPalette(random);
    cdg::IndexedPicture reference = RandomPicture(random, {});
    cdg::IndexedPicture current = Differing(reference, random);
};

TEST_F(BlockEffects, EffectFilesAreBlockOrders) {
    testing_support::Bytes order;
    // One pair per tile, row after row, column before row and both counted from 1: the same packs
    // as a name with no file, as the next two lines check.
    for (int k = 0; k < 768; ++k) {
        order.push_back(static_cast<std::uint8_t>(k % 48 + 1));
        order.push_back(static_cast<std::uint8_t>(k / 48 + 1));
    }
    testing_support::WriteBytes(dir.File("ROW ORDER.Gsf"), order);
    // "ROW ORDER.Gsf" is found both for "Row Order" and for "row order".
    EXPECT_TRUE(Packs("Row Order", false) == Packs("No Such File", false));
    EXPECT_TRUE(Packs("row order", true) == Packs("No Such File", true));
    EXPECT_FALSE(Packs("row order", true) == Packs("row order", false));

    // Reversed, the last tile comes first.
    const std::vector<cdg::Pack> reversed = Packs("Row Order", true);
    // Pack bytes 6 and 7 hold the tile's row and column, here row 16 and column 48.
    EXPECT_EQ(reversed.front()[6], 16);
    EXPECT_EQ(reversed.front()[7], 48);

    // A file draws the tiles it names: here only (5, 2), since (0, 3), (49, 1), (7, 17),
    // (9, 0) and the zero pairs after them lie outside the picture.
    testing_support::Bytes sparse{5, 2, 0, 3, 49, 1, 7, 17, 9, 0};
    // 1536 bytes is 768 pairs, one for each tile of the 48 × 16 picture.
    sparse.resize(1536);
    testing_support::WriteBytes(dir.File("sparse.gsf"), sparse);
    const std::vector<cdg::Pack> sparseOrder = Packs("Sparse", false);
    ASSERT_GE(sparseOrder.size(), 3u);
    // Every pack but the last two belongs to tile (5, 2); the last loads the high colour table.
    for (std::size_t k = 0; k + 2 < sparseOrder.size(); ++k) {
        EXPECT_EQ(sparseOrder[k][6], 2);
        EXPECT_EQ(sparseOrder[k][7], 5);
    }
    EXPECT_EQ(sparseOrder.back()[1], cdg::LoadColourTableHigh);

    // A file of any other size is no block order (one cut short, or some other file): it is
    // refused, naming it, rather than drawn in part.
    for (const std::size_t size : {0, 9, 1535, 1537}) {
        testing_support::Bytes wrong = sparse;
        wrong.resize(size);
        testing_support::WriteBytes(dir.File("wrong.gsf"), wrong);
        try {
            Packs("Wrong", false);
            ADD_FAILURE() << size << " bytes drawn";
        } catch (const cdg::FileError& error) {
            EXPECT_EQ(error.Path(), dir.File("wrong.gsf")) << size;
            EXPECT_NE(std::string(error.what()).find(std::to_string(size) + " bytes"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(EffectList, BuiltInsThenFilesWithoutRegardToCase) {
    testing_support::TempDir dir;
    // Files of the right size that do not end in .gsf are ignored, and the one named like the
    // built-in "Top to Bottom" adds no second entry.
    for (const char* name : {"b.gsf", "A.GSF", "top to bottom.gsf", "notes.txt", "C.gsf.bak"}) {
        testing_support::WriteBytes(dir.File(name), testing_support::Bytes(1536, 1));
    }
    testing_support::WriteBytes(dir.File("cut.gsf"), testing_support::Bytes(1000, 1));
    // A folder named like an effect file is neither offered nor reported.
    std::filesystem::create_directory(dir.File("folder.gsf"));
    std::vector<std::string> leftOut;
    const std::vector<std::string> names = slides::ListEffects(dir.Path(), &leftOut);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Clear Screen", "Fade", "Scroll (Vertical)",
                                        "Scroll (Horizontal)", "Smooth Scroll (Vertical)",
                                        "Smooth Scroll (Horizontal)", "Top to Bottom", "A", "b"}));
    // A file of the wrong size is not offered, and the caller learns which and why.
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_TRUE(leftOut[0].starts_with(dir.File("cut.gsf") + ": ")) << leftOut[0];
    EXPECT_EQ(slides::ListEffects(dir.File("missing")).size(), 7u);
    // Lookup ignores case, and a name reaching outside the folder finds nothing.
    EXPECT_EQ(slides::FindEffectFile(dir.Path(), "a").filename(), "A.GSF");
    EXPECT_TRUE(slides::FindEffectFile(dir.Path(), "../b").empty());
}

}  // namespace

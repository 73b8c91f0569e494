// Lines on the screen: words kept whole, long lines wrapped within the margins, pages of
// the chosen number of lines, new pages at verses and breaks, fonts too large refused.

#include <gtest/gtest.h>

#include <algorithm>

#include "author/lyrics/Layout.h"
#include "author/lyrics/Readers.h"
#include "cdg/Pack.h"
#include "cdg/Refused.h"

namespace {

// Keeps the song beside its layout, because the layout's rows refer back to song lines and
// syllables by index.
struct Laid {
    lyrics::Song song;
    lyrics::Layout layout;
};

Laid LayOutText(const char* lrc, const lyrics::LyricsStyle& style) {
    // Any messages from ReadLrc are dropped here; only the song is kept.
    Laid laid{lyrics::ReadLrc(lrc).song, {}};
    lyrics::FontFace face(lyrics::FontFace::Locate(style.font));
    laid.layout = lyrics::LayOut(laid.song, style, face);
    return laid;
}

TEST(LyricsLayout, WrapsLongLinesWithinTheMarginsAndKeepsWordsWhole) {
    const Laid laid = LayOutText(
        "[00:01.00]A short line\n"
        "[00:04.00]This line is much too long to fit on one line of the screen at all\n"
        "[00:09.00]Al<00:09.50>to<00:10.00>ge<00:10.30>ther <00:10.60>now<00:11.00>\n",
        {});
    const lyrics::Layout& layout = laid.layout;
    // The streamed warning is evaluated only on failure, so front() is never reached when the list
    // is empty.
    ASSERT_TRUE(layout.warnings.empty()) << layout.warnings.front();
    // Counts the screen rows of each song line, indexed by each row's line number.
    std::vector<int> rowsOfLine(laid.song.lines.size(), 0);
    for (const lyrics::ScreenLine& row : layout.lines) {
        ++rowsOfLine[row.line];
        ASSERT_FALSE(row.syllables.empty());
        // Ink must start at least one tile in from the left edge and end more than one tile before
        // the right edge of the visible width.
        EXPECT_GE(row.syllables.front().inkLeft, cdg::TileWidth);
        int right = 0;
        for (const lyrics::SyllablePlace& place : row.syllables) {
            right = std::max(right, place.inkRight);
        }
        EXPECT_LT(right, cdg::VisibleWidth - cdg::TileWidth);
        // A row ends where a word ends (or where the line does).
        const lyrics::SyllablePlace& last = row.syllables.back();
        // The song line is looked up through the last syllable's own reference, not through
        // row.line.
        const lyrics::Line& line = laid.song.lines[last.ref.line];
        EXPECT_TRUE(line.syllables[last.ref.syllable].wordEnd ||
                    last.ref.syllable + 1 == line.syllables.size());
    }
    // Only the second line, too long for the screen, may take two or more rows; the short first
    // line and the timed third line stay on one row each.
    EXPECT_EQ(rowsOfLine[0], 1);
    EXPECT_GE(rowsOfLine[1], 2);
    EXPECT_EQ(rowsOfLine[2], 1);
}

TEST(LyricsLayout, PagesHoldTheChosenLinesAndStartAtVersesAndBreaks) {
    lyrics::LyricsStyle style;
    style.lines = 2;
    style.breakLength = 1500;
    const Laid laid = LayOutText(
        "[00:01.00]One\n[00:02.00]Two\n[00:03.00]Three\n\n[00:04.00]Verse\n"
        "[00:05.00]Same page\n[00:20.00]After a break\n",
        style);
    std::vector<std::pair<int, int>> pageAndSlot;
    for (const lyrics::ScreenLine& row : laid.layout.lines) {
        pageAndSlot.emplace_back(row.page, row.slot);
    }
    // Three starts page 1 because page 0 already holds two lines; Verse, after the blank line,
    // opens page 2 even though Three's page still has a free slot.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0},
                                                       {2, 0}, {2, 1}, {3, 0}};
    EXPECT_EQ(pageAndSlot, expected);
    EXPECT_EQ(laid.layout.pages, 4);
    // One slot for each line of a page, as style.lines is 2.
    ASSERT_EQ(laid.layout.lineSlots.size(), 2u);
    // Slots of whole tile rows under the countdown's row, apart from each other.
    for (const lyrics::Band& slot : laid.layout.lineSlots) {
        EXPECT_EQ(slot.top % cdg::TileHeight, 0);
        EXPECT_EQ(slot.height % cdg::TileHeight, 0);
        EXPECT_GE(slot.top, laid.layout.bar.top + laid.layout.bar.height);
    }
    // The first slot ends at or above the second slot's top, so the two do not overlap.
    EXPECT_LE(laid.layout.lineSlots[0].top + laid.layout.lineSlots[0].height,
              laid.layout.lineSlots[1].top);
}

TEST(LyricsLayout, AWordWiderThanTheScreenIsBrokenBetweenSyllablesAndSaysSo) {
    lyrics::LyricsStyle style;
    // At size 36 the 14-syllable word cannot fit on one row, so it is split between syllables with
    // exactly one warning.
    style.size = 36;
    style.lines = 2;
    const Laid laid = LayOutText(
        "[00:01.00]<00:01.00>Su<00:01.20>per<00:01.40>ca<00:01.60>li<00:01.80>fra<00:02.00>gi"
        "<00:02.20>lis<00:02.40>tic<00:02.60>ex<00:02.80>pi<00:03.00>a<00:03.20>li<00:03.40>do"
        "<00:03.60>cious<00:04.00>\n",
        style);
    EXPECT_EQ(laid.layout.warnings.size(), 1u);
    std::size_t syllables = 0;
    for (const lyrics::ScreenLine& row : laid.layout.lines) {
        syllables += row.syllables.size();
    }
    EXPECT_GE(laid.layout.lines.size(), 2u);
    // The rows together hold all 14 syllables of the word.
    EXPECT_EQ(syllables, 14u);
}

// At size 40 six lines cannot fit and LayOut throws Refused, while three lines of the same size
// are accepted.
TEST(LyricsLayout, AFontTooLargeForTheLinesIsRefused) {
    lyrics::LyricsStyle style;
    style.size = 40;
    style.lines = 6;
    EXPECT_THROW(LayOutText("[00:01.00]Big\n", style), cdg::Refused);
    style.lines = 3;
    EXPECT_NO_THROW(LayOutText("[00:01.00]Big\n", style));
}

// An outline the background's colour would look the same undrawn, and costs a pack a tile.
TEST(LyricsLayout, AnOutlineOfTheBackgroundsColourIsLeftUndrawn) {
    // Reports whether OutlineInk appears in the title's picture or in any row's picture; [ti:]
    // gives the layout the title that is dereferenced.
    const auto outlined = [](const lyrics::LyricsStyle& style) {
        const Laid laid = LayOutText("[ti:Title]\n[00:01.00]Outlined\n", style);
        bool any = std::count(laid.layout.title->inks.begin(), laid.layout.title->inks.end(),
                              lyrics::OutlineInk) > 0;
        for (const lyrics::ScreenLine& row : laid.layout.lines) {
            any = any || std::count(row.picture.inks.begin(), row.picture.inks.end(),
                                    lyrics::OutlineInk) > 0;
        }
        return any;
    };
    lyrics::LyricsStyle style;
    // The default outline colour is not the background's, so its outline is drawn.
    EXPECT_TRUE(outlined(style));
    style.outlineColour = cdg::Rgb(0x01, 0x02, 0x40);  // the background's CD+G colour
    EXPECT_FALSE(outlined(style));
}

}  // namespace

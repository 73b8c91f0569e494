// The edits the Lyrics tab makes, and what the writers give back to the readers.

#include <gtest/gtest.h>

#include <functional>

#include "author/lyrics/Readers.h"
#include "author/lyrics/Writers.h"
#include "tests/lyrics/LyricsDescribe.h"

namespace {

using lyrics::Singer;
using lyrics::Song;
using lyrics::SyllableRef;

// One timed line of three syllables whose last holds a two-byte character, so that it is three
// bytes long for the split tests.
Song OneLine() {
    return lyrics::ReadLrc("[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>n\xC3\xA9<00:03.00>")
        .song;
}

// edit returns whether it changed the song; after is the line's Describe text once the edit has
// run.
struct EditCase {
    const char* name;
    std::function<bool(Song&)> edit;
    bool applies;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class SongEdits : public testing::TestWithParam<EditCase> {};

// Each edit starts from a fresh OneLine, and the first check catches a reader change here before
// it can fail the edit.
TEST_P(SongEdits, ChangeTheLineOrNothing) {
    Song song = OneLine();
    ASSERT_EQ(testing_support::Describe(song.lines[0]),
              "Hel@300-450 lo_@450-600 n\xC3\xA9@600-900");
    EXPECT_EQ(GetParam().edit(song), GetParam().applies);
    EXPECT_EQ(testing_support::Describe(song.lines[0]), GetParam().after);
}

// What the line reads when an edit is refused, so a refused edit must leave no partial change.
const std::string Unchanged = "Hel@300-450 lo_@450-600 n\xC3\xA9@600-900";

// References are {line, syllable}. Splitting Hel (300-450) at byte 1 shares its 150 packs by
// characters, so H gets one third (300-350) and el the rest; splitting lo gives 75 packs to each
// part.
const EditCase Edits[] = {
    {"StartWithinTheSyllable",
     [](Song& s) {
         return SetStart(s, {0, 1}, 500);
     },
     true, "Hel@300-450 lo_@500-600 n\xC3\xA9@600-900"},
    {"StartPastTheEndTakesTheEndAlong",
     [](Song& s) {
         return SetStart(s, {0, 1}, 700);
     },
     true, "Hel@300-450 lo_@700-700 n\xC3\xA9@600-900"},
    {"EndBeforeTheStartTakesTheStartAlong",
     [](Song& s) {
         return SetEnd(s, {0, 0}, 200);
     },
     true, "Hel@200-200 lo_@450-600 n\xC3\xA9@600-900"},
    {"NoTimeClearsBoth",
     [](Song& s) {
         return SetStart(s, {0, 0}, lyrics::NoTime);
     },
     true, "Hel@- lo_@450-600 n\xC3\xA9@600-900"},
    {"SplitSharesTheTimeByCharacters",
     [](Song& s) {
         return SplitSyllable(s, {0, 0}, 1);
     },
     true, "H@300-350 el@350-450 lo_@450-600 n\xC3\xA9@600-900"},
    {"SplitKeepsTheWordEndOnTheSecondPart",
     [](Song& s) {
         return SplitSyllable(s, {0, 1}, 1);
     },
     true, "Hel@300-450 l@450-525 o_@525-600 n\xC3\xA9@600-900"},
    // Byte 2 is inside the two bytes of the accented letter: the split comes before it.
    {"SplitInsideACharacter",
     [](Song& s) {
         return SplitSyllable(s, {0, 2}, 2);
     },
     true, "Hel@300-450 lo_@450-600 n@600-750 \xC3\xA9@750-900"},
    {"SplitAtAnEdgeIsNoSplit",
     [](Song& s) {
         return SplitSyllable(s, {0, 0}, 0);
     },
     false, Unchanged},
    {"JoinTakesTheSecondsEndAndWordEnd",
     [](Song& s) {
         return JoinSyllables(s, {0, 0});
     },
     true, "Hello_@300-600 n\xC3\xA9@600-900"},
    {"JoinTheLastIsNoJoin",
     [](Song& s) {
         return JoinSyllables(s, {0, 2});
     },
     false, Unchanged},
    {"Singer", [](Song& s) { return SetSinger(s, 0, Singer::Both); }, true, "3:" + Unchanged},
    {"NoSuchPlace",
     [](Song& s) {
         // || stops at the first true, so each later call runs only after the earlier one is
         // refused.
         return SetStart(s, {1, 0}, 5) || SetEnd(s, {0, 3}, 5) || SetSinger(s, 2, Singer::Two);
     },
     false, Unchanged},
};

INSTANTIATE_TEST_SUITE_P(Lyrics, SongEdits, testing::ValuesIn(Edits),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             return info.param.name;
                         });

// Times on every pack (not only on whole hundredths), a pause inside a line, a syllable
// that ends where the next starts, both singers, a new page and the title screen.
Song Varied() {
    Song song;
    song.titleScreen = {"Round Trip", "The Writers", "Timed here"};
    // Braced initialisation in the order text, start, end, wordEnd.
    const auto syllable = [](std::string text, std::int64_t start, std::int64_t end, bool word) {
        return lyrics::Syllable{std::move(text), start, end, word};
    };
    // Line fields in order: syllables, singer, newPage; only the second line starts a new page.
    song.lines.push_back({{syllable("Ev", 301, 400, false), syllable("ery", 400, 512, true),
                           syllable("pack", 530, 700, false)},
                          Singer::One,
                          false});
    song.lines.push_back({{syllable("counts", 1001, 1302, false)}, Singer::Two, true});
    song.lines.push_back(
        {{syllable("to", 20002, 20104, true), syllable("gether", 20104, 20399, false)},
         Singer::Both,
         false});
    return song;
}

// A writer and the reader of the same format; keepsPages says whether newPage is expected back,
// which Ass does not give.
struct Format {
    const char* name;
    std::function<std::string(const Song&)> write;
    std::function<lyrics::ReadResult(std::string_view)> read;
    bool keepsPages;
};

void PrintTo(const Format& c, std::ostream* out) {
    *out << c.name;
}

class RoundTrips : public testing::TestWithParam<Format> {};

// Varied uses times such as 301 that fall between hundredths, so reading a time back within one
// pack is accepted.
TEST_P(RoundTrips, EveryTimeReadsBackWithinOnePack) {
    const Song song = Varied();
    const lyrics::ReadResult back = GetParam().read(GetParam().write(song));
    // front() is streamed only on failure, that is, only when there is a message to read.
    EXPECT_TRUE(back.messages.empty()) << back.messages.front().text;
    EXPECT_EQ(back.song.titleScreen.title, song.titleScreen.title);
    EXPECT_EQ(back.song.titleScreen.artist, song.titleScreen.artist);
    EXPECT_EQ(back.song.titleScreen.credits, song.titleScreen.credits);
    ASSERT_EQ(back.song.lines.size(), song.lines.size());
    for (std::size_t l = 0; l < song.lines.size(); ++l) {
        const lyrics::Line& wrote = song.lines[l];
        const lyrics::Line& read = back.song.lines[l];
        EXPECT_EQ(read.singer, wrote.singer);
        // The whole line text must match, so the spaces between words must survive the trip.
        EXPECT_EQ(lyrics::LineText(read), lyrics::LineText(wrote));
        if (GetParam().keepsPages) {
            EXPECT_EQ(read.newPage, wrote.newPage);
        }
        // Ends the test before syllables are indexed past the end of the shorter line.
        ASSERT_EQ(read.syllables.size(), wrote.syllables.size()) << lyrics::LineText(read);
        for (std::size_t s = 0; s < wrote.syllables.size(); ++s) {
            EXPECT_NEAR(read.syllables[s].start, wrote.syllables[s].start, 1) << l << "/" << s;
            EXPECT_NEAR(read.syllables[s].end, wrote.syllables[s].end, 1) << l << "/" << s;
            EXPECT_EQ(read.syllables[s].wordEnd, wrote.syllables[s].wordEnd);
        }
    }
}

const Format Formats[] = {
    {"EnhancedLrc", lyrics::WriteLrc, lyrics::ReadLrc, true},
    {"Ass", lyrics::WriteAss, lyrics::ReadAss, false},
};

INSTANTIATE_TEST_SUITE_P(Lyrics, RoundTrips, testing::ValuesIn(Formats),
                         [](const testing::TestParamInfo<Format>& info) {
                             return info.param.name;
                         });

}  // namespace

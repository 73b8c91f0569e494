// Each reader on a small file with its edge cases and its errors: what it makes of the
// lines, and the numbers of the lines it says it could not take.

#include <gtest/gtest.h>

#include "author/lyrics/LyricsFile.h"
#include "author/lyrics/Readers.h"
#include "tests/lyrics/LyricsDescribe.h"

namespace {

using lyrics::LyricsFormat;

// One reader run: the input, the expected Describe lines of the song, the line numbers the
// messages must carry in order, and the title screen; name is also the test name.
struct ReaderCase {
    const char* name;
    LyricsFormat format;
    const char* text;
    std::vector<std::string> lines;
    std::vector<int> messageLines;
    lyrics::TitleScreen title;
};

// Lets gtest print a failing case by its name instead of its raw fields.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

// A value-parameterized suite; each entry of Cases becomes one test.
class Readers : public testing::TestWithParam<ReaderCase> {};

TEST_P(Readers, ReadLinesTimesAndMessages) {
    const ReaderCase& c = GetParam();
    // ReadLyrics takes the reader from the given format, not from the text.
    const lyrics::ReadResult read = lyrics::ReadLyrics(c.format, c.text);
    EXPECT_EQ(testing_support::Describe(read.song), c.lines);
    std::vector<int> lines;
    for (const lyrics::ReadMessage& message : read.messages) {
        lines.push_back(message.line);
        // Every message must have text, whatever line it names.
        EXPECT_FALSE(message.text.empty());
    }
    // Messages are compared in the order the reader gave them.
    EXPECT_EQ(lines, c.messageLines);
    // Files without title tags must leave all three title screen fields empty, as the empty
    // TitleScreen in those cases expects.
    EXPECT_EQ(read.song.titleScreen.title, c.title.title);
    EXPECT_EQ(read.song.titleScreen.artist, c.title.artist);
    EXPECT_EQ(read.song.titleScreen.credits, c.title.credits);
}

const ReaderCase Cases[] = {
    // A line timed only by its start is wiped up to the next line, by characters.
    {"LrcLineTimes",
     LyricsFormat::Lrc,
     "[00:01.00]Hello world\r\n[00:03.00]Second\r\n",
     {"Hello_@300-600 world@600-900", "Second@900-1440"},
     {},
     {}},
    // Two times that meet: the first ends a syllable, the second starts the next.
    {"LrcWordTimes",
     LyricsFormat::Lrc,
     "[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>world<00:02.40><00:02.50>!<00:03.00>",
     {"Hel@300-450 lo_@450-600 world@600-720 !@750-900"},
     {},
     {}},
    {"LrcTagsOffsetRepeatsSingersPages",
     LyricsFormat::Lrc,
     "[ti:My Song]\n[ar:Some Band]\n[by:Timed by ear]\n[offset:+500]\n"
     "[00:10.00][00:20.00]P2: La\n\n[00:30.00]D: Both now\n",
     {"2:La@2850-3150", "2:La@5850-6150", "/3:Both_@8850-9261 now@9261-9570"},
     {},
     {"My Song", "Some Band", "Timed by ear"}},
    {"LrcErrors",
     LyricsFormat::Lrc,
     "[00:01.00]Fine\n[00:1x.00]Bad time\nno time here\n[00:65.00]Bad seconds\n"
     "[00:05.00]<00:05.00>Back<00:04.00>wards\n[00:06.00]\n[re:some tool]\n",
     {"Fine@300-660", "Back@1500-1500 wards@1500-1800"},
     {2, 3, 4, 5},
     {}},
    {"LrcShortFractionsAndMilliseconds",
     LyricsFormat::Lrc,
     "[1:02.5]A\n[01:03.250]B\n",
     {"A@18750-18975", "B@18975-19275"},
     {},
     {}},
    {"LrcNothingTimed", LyricsFormat::Lrc, "just words\n", {}, {1, 0}, {}},

    {"AssKaraokeGapsSingersAndPlainLines",
     LyricsFormat::Ass,
     "[Script Info]\nTitle: Ass Song\n\n[Events]\n"
     "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
     "Dialogue: 0,0:00:01.00,0:00:03.00,P1,,0,0,0,,{\\k50}Hel{\\kf50}lo {\\ko100}world\n"
     "Dialogue: 0,0:00:04.00,0:00:05.00,Default,P2,0,0,0,,{\\K30}A{\\k20}{\\k50}b, c\n"
     "Comment: 0,0:00:06.00,0:00:07.00,Default,,0,0,0,,{\\k10}not\n"
     "Dialogue: 0,0:00:08.00,0:00:10.00,P1+P2,,0,0,0,,Plain words\\Nnext\n",
     {"Hel@300-450 lo_@450-600 world@600-900", "2:A@1200-1290 b,_@1350-1450 c@1450-1500",
      "3:Plain_@2400-2620 words@2620-2840", "3:next@2840-3000"},
     {},
     {"Ass Song", "", ""}},
    // Effects made from karaoke lines keep the lines as "karaoke"; the "fx" lines are not
    // lyrics.
    {"SsaKaraokeLinesAndErrors",
     LyricsFormat::Ass,
     "[Script Info]\nScriptType: v4.00\n[Events]\n"
     "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
     "Comment: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,karaoke,{\\k100}Kept\n"
     "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,fx,{\\k100}Effect\n"
     "Dialogue: Marked=0,x:00:01.00,0:00:02.00,Default,,0000,0000,0000,karaoke,{\\k100}Bad\n"
     "Dialogue: too,few\n"
     "a stray line\n",
     {"Kept@300-600"},
     {7, 8, 9},
     {}},

    {"UltraStarNotesHeldNotesAndEnd",
     LyricsFormat::UltraStar,
     "#TITLE:Star\n#ARTIST:Band\n#CREATOR:Me\n#BPM:300\n#GAP:1000\n"
     ": 0 4 60 Hel\n: 4 4 60 lo \n* 8 4 62 world\n: 12 4 62 ~\n- 20\nF 24 2 0 Next\nE\n"
     ": 30 2 0 ignored\n",
     {"Hel@300-360 lo_@360-420 world@420-540", "Next@660-690"},
     {},
     {"Star", "Band", "Me"}},
    // The line both parts sing at the same time is one line for both.
    {"UltraStarDuetRelativeAndErrors",
     LyricsFormat::UltraStar,
     "#BPM:150,0\n#GAP:0\n#RELATIVE:yes\nP1\n: 0 2 0 Both\n: 2 2 0  sing\n- 4 10\n"
     ": 0 2 0 Solo\nP2\n: 0 2 0 Both\n: 2 2 0  sing\n- 4 10\n: 2 2 0 Two\n: x 2 0 bad\n"
     ": 5 -1 0 neg\n: 7 1 0\n",
     {"3:Both_@0-60 sing@60-120", "Solo@300-360", "2:Two@360-420"},
     {14, 15, 16},
     {}},
    {"UltraStarWithoutBpm", LyricsFormat::UltraStar, "#GAP:0\n: 0 2 0 La\n", {}, {0}, {}},

    {"PlainTextSyllablesPagesSingers",
     LyricsFormat::PlainText,
     "\xEF\xBB\xBFHel/lo world\n  \nP2: Sec/ond line/\n/\n",
     {"Hel@- lo_@- world@-", "/2:Sec@- ond_@- line@-"},
     {4},
     {}},
};

// Each test is named after its case's name, which gtest requires to be only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lyrics, Readers, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ReaderCase>& info) {
                             return info.param.name;
                         });

// The extension decides, whatever its case, as a.LRC shows; for .txt only a BPM header, in any
// case, makes it UltraStar, and an unknown extension gives no format.
TEST(LyricsFormats, ChosenByExtensionAndForTxtByTheBpmHeader) {
    EXPECT_EQ(lyrics::FormatOf("a.LRC", ""), LyricsFormat::Lrc);
    EXPECT_EQ(lyrics::FormatOf("a.ssa", ""), LyricsFormat::Ass);
    EXPECT_EQ(lyrics::FormatOf("a.txt", "#TITLE:x\n#bpm:200\n"), LyricsFormat::UltraStar);
    EXPECT_EQ(lyrics::FormatOf("a.txt", "words\n"), LyricsFormat::PlainText);
    EXPECT_EQ(lyrics::FormatOf("a.srt", ""), std::nullopt);
}

}  // namespace

// The show's own rules: names, keys remembered across nights, home mode, a singer leaving
// while they sing, and the history as CSV.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "NightScript.h"
#include "ShowFixture.h"
#include "host/show/HistoryCsv.h"
#include "host/show/SingerNames.h"

namespace {

using show::ShowError;
using showtest::ShowOnFile;
using showtest::TestSong;

TEST(ShowTest, NamesAreCheckedAndTakenOnceANight) {
    ShowOnFile f;
    EXPECT_EQ(f.Show().State().FindSinger(f.Show().AddSinger("  Zoë Ray "))->name, "Zoë Ray");
    const char* refused[] = {"",         "   ",        "ZOE RAY",  "zoe  ray", "a\nb",
                             "bell\x07", "c1\xC2\x85", "\xFF\xFE", "\xC0\xAF" /* overlong "/" */};
    for (const char* name : refused) {
        EXPECT_THROW(f.Show().AddSinger(name), ShowError) << name;
    }
    EXPECT_THROW(f.Show().AddSinger(std::string(65, 'x')), ShowError);
    EXPECT_NO_THROW(f.Show().AddSinger(std::string(64, 'x')));
    // 64 characters of two bytes each are still 64 characters.
    std::string accents;
    for (int i = 0; i < 64; ++i) {
        accents += "é";
    }
    const auto id = f.Show().AddSinger(accents);
    EXPECT_THROW(f.Show().RenameSinger(id, "zoe ray"), ShowError);
    f.Show().RenameSinger(id, "Max");
    EXPECT_EQ(f.Show().FindSinger("MAX")->id, id);
}

TEST(ShowTest, ASingersKeyForASongIsProposedOnLaterNights) {
    ShowOnFile f;
    show::SongRef disc1 = TestSong(1), disc2 = TestSong(1);
    disc2.path = "/songs/Other vendor.zip";  // another version of the same song
    show::SongRef unknown;
    unknown.path = "/home/kj/dropped.cdg";  // not in the library: known by its file

    const auto zoe = f.Show().AddSinger("Zoë");
    f.Show().QueueSong(zoe, disc1, 3);
    f.Show().QueueSong(zoe, unknown, -4);
    f.Show().StartNext();
    f.Show().SetPlayingKey(2);  // changed while she sang: this is the key she wants
    f.Show().NewNight();
    f.Reopen();

    const auto zoeAgain = f.Show().AddSinger("ZOE");
    const auto max = f.Show().AddSinger("Max");
    const auto proposed = [&](std::int64_t singer, const show::SongRef& song) {
        const auto entry = f.Show().QueueSong(singer, song);
        return f.Show().State().FindSinger(singer)->queue.back().id == entry
                   ? f.Show().State().FindSinger(singer)->queue.back().key
                   : 99;
    };
    EXPECT_EQ(proposed(zoeAgain, disc2), 2);
    EXPECT_EQ(proposed(zoeAgain, unknown), -4);  // queued with it, though never sung
    EXPECT_EQ(proposed(max, disc1), 0);          // another singer's key is hers
    EXPECT_EQ(f.Show().RememberedKey("zoë", disc1), 2);

    // A key set on a queued song is her choice from then on.
    f.Show().SetSongKey(f.Show().State().FindSinger(zoeAgain)->queue.front().id, -1);
    EXPECT_EQ(f.Show().RememberedKey("Zoe", disc2), -1);

    // The history has the key she sang at, as changed during the song.
    const auto history = f.Show().History(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].singer, "Zoë");
    EXPECT_EQ(history[0].key, 2);

    EXPECT_THROW(f.Show().QueueSong(zoeAgain, disc1, 11), ShowError);
    EXPECT_THROW(f.Show().QueueSong(zoeAgain, disc1, 0, 91), ShowError);
    EXPECT_THROW(f.Show().QueueSong(zoeAgain, show::SongRef{}), ShowError);
}

TEST(ShowTest, ASongForANameFindsTheSingerOrBringsThemInWithIt) {
    ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    f.Show().QueueSongFor("ANN", TestSong(1));
    EXPECT_EQ(f.Show().State().FindSinger(ann)->queue.size(), 1u);
    // A refused song brings nobody in.
    EXPECT_THROW(f.Show().QueueSongFor("Bob", TestSong(2), 12), ShowError);
    EXPECT_THROW(f.Show().QueueSongFor("", TestSong(2)), ShowError);
    EXPECT_EQ(f.Show().State().singers.size(), 1u);
    const auto entry = f.Show().QueueSongFor(" Bob ", TestSong(2), -2);
    const show::Singer* bob = f.Show().FindSinger("bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->name, "Bob");
    ASSERT_EQ(bob->queue.size(), 1u);
    EXPECT_EQ(bob->queue[0].id, entry);
    EXPECT_EQ(bob->queue[0].key, -2);
    EXPECT_EQ(f.Loaded(), f.Show().State());
}

TEST(ShowTest, AtHomeOneQueuePlaysInItsOrder) {
    ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    f.Show().QueueSong(ann, TestSong(1));
    f.Show().SetMode(show::Mode::Home);
    const auto second = f.Show().QueueSong(0, TestSong(2));
    f.Show().QueueSong(0, TestSong(3));
    const auto first = f.Show().QueueSong(0, TestSong(4));
    f.Show().MoveSong(first, 0);
    EXPECT_EQ(f.Show().NextSinger(), 0);
    std::vector<std::int64_t> played;
    while (const auto playing = f.Show().StartNext()) {
        EXPECT_EQ(playing->singerId, 0);
        EXPECT_EQ(playing->singer, "");
        played.push_back(playing->entry.id);
    }
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], first);
    EXPECT_EQ(played[1], second);
    // Ann's song waits for the host's night.
    EXPECT_EQ(f.Show().State().FindSinger(ann)->queue.size(), 1u);
    f.Show().SetMode(show::Mode::Host);
    EXPECT_EQ(f.Show().StartNext()->singer, "Ann");
}

TEST(ShowTest, ASingerWhoLeavesMidSongLeavesTheSongPlaying) {
    ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    const auto bob = f.Show().AddSinger("Bob");
    f.Show().QueueSong(ann, TestSong(1));
    f.Show().QueueSong(bob, TestSong(2));
    f.Show().StartNext();
    f.Show().RemoveSinger(ann);
    ASSERT_TRUE(f.Show().State().playing);
    EXPECT_EQ(f.Show().State().playing->singer, "Ann");
    EXPECT_EQ(f.Show().State().currentSinger, 0);
    EXPECT_EQ(f.Show().NextSinger(), bob);
    f.Show().SavePosition(1000);
    f.Show().FinishSong();
    EXPECT_FALSE(f.Show().State().playing);
    f.Show().SavePosition(2000);  // nothing plays: nothing to save
    EXPECT_EQ(f.Loaded(), f.Show().State());
    EXPECT_THROW(f.Show().SetPlayingKey(1), ShowError);
    EXPECT_THROW(f.Show().RemoveSinger(ann), ShowError);
}

TEST(ShowTest, CsvFieldsAreQuotedAndFormulasDisarmed) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"Queen", "Queen"},
        {"Abba, The", "\"Abba, The\""},
        {"He said \"hi\"", "\"He said \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"@me", "'@me"},
        {"-M-", "'-M-"},
        {"Björk", "Björk"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show::CsvField(c.text, true), c.field) << c.text;
    }
}

TEST(ShowTest, TheHistoryExportsAsCsv) {
    setenv("TZ", "UTC", 1);
    tzset();
    ShowOnFile f;
    f.SetClock(1'797'185'600'000);  // 2026-12-13 18:13:20 UTC
    const auto ann = f.Show().AddSinger("Ann, the \"Voice\"");
    f.Show().QueueSong(ann, TestSong(3), -2, 5);  // by "=Sum(1)"
    f.Show().StartNext();
    f.Show().NewNight();
    f.Advance(3600000);
    f.Show().SetMode(show::Mode::Home);
    f.Show().QueueSong(0, TestSong(4), 1);
    f.Show().StartNext();

    const std::string expected =
        "Night,Time,Singer,Artist,Title,Key,Speed,File\r\n"
        "1,2026-12-13 18:13:20,\"Ann, the \"\"Voice\"\"\",'=Sum(1),Song 3,-2,+5,"
        "/songs/Disc 3.zip\r\n"
        "2,2026-12-13 19:13:20,,\"He said \"\"hi\"\"\",Song 4,+1,0,/songs/Disc 4.zip\r\n";
    EXPECT_EQ(show::HistoryCsv(f.Show().History()), expected);
    EXPECT_EQ(show::HistoryCsv(f.Show().History(2)), expected.substr(0, expected.find("\r\n") + 2) +
                                                         expected.substr(expected.rfind("2,2026")));

    testing_support::TempDir folder;
    const std::string path = folder.File("night.csv");
    testing_support::WriteBytes(path, testing_support::Bytes{'o', 'l', 'd'});
    show::ExportHistoryCsv(path, f.Show().History());
    const auto written = testing_support::ReadBytes(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), expected);
    EXPECT_EQ(testing_support::FolderNames(folder.Path()), std::vector<std::string>{"night.csv"});
}

}  // namespace

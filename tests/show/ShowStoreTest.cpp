// The show's file: every change is in it when the call returns, a refused change leaves it
// as it was, and a file that is not a show (or a newer one) is refused, untouched.

#include <gtest/gtest.h>

#include <fstream>

#include "NightScript.h"
#include "ShowFixture.h"
#include "host/show/ShowSchema.h"
#include "library/Schema.h"

namespace {

using showtest::ShowOnFile;

// Six seeded nights of 300 scripted steps each, with the fixture's default ShowSync::Disk. After
// every step, the state a fresh store loads from the file must equal the live show's state, so
// each change has to be on disk by the time its call returns.
TEST(ShowStoreTest, EveryChangeOfRandomNightsReadsBackAsItWas) {
    for (int night = 0; night < 6; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        ShowOnFile f;
        showtest::NightScript script(300 + night, {});
        int refusals = 0;
        for (int step = 0; step < 300; ++step) {
            const show::ShowState before = f.Show().State();
            // Moves the clock 45000 ms before each step, so every step is stamped with a different
            // time.
            f.Advance(45000);
            const auto result = script.Step(f.Show());
            SCOPED_TRACE("step " + std::to_string(step) + ": " + result.what);
            // A refused step must leave the in-memory state equal to the copy taken before the
            // step. The loaded-state check below then shows the file was left alone too.
            if (result.refused) {
                ++refusals;
                ASSERT_EQ(f.Show().State(), before) << "a refused change changed the show";
            }
            ASSERT_EQ(f.Loaded(), f.Show().State());
        }
        // Over 300 steps the script must hit at least one refusal, so the refused path is really
        // exercised.
        EXPECT_GT(refusals, 0);
        // And a show opened on the file afterwards goes on with the same night.
        const show::ShowState last = f.Show().State();
        const auto history = f.Show().History();
        // Reopen drops the show and builds a new store on the same path, as a restart would. State
        // and history must both carry on unchanged.
        f.Reopen();
        EXPECT_EQ(f.Show().State(), last);
        EXPECT_EQ(f.Show().History(), history);
    }
}

// Key 2, speed -10 and a saved position of 83500 ms must all come back after a reopen, along with
// which singer is current.
TEST(ShowStoreTest, ThePlayingSongAndItsPositionComeBack) {
    ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    f.Show().QueueSong(ann, showtest::TestSong(4), 2, -10);
    f.Show().StartNext();
    f.Show().SavePosition(83500);
    f.Reopen();
    const auto& playing = f.Show().State().playing;
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->singer, "Ann");
    EXPECT_EQ(playing->entry.song, showtest::TestSong(4));
    EXPECT_EQ(playing->entry.key, 2);
    EXPECT_EQ(playing->entry.speed, -10);
    EXPECT_EQ(playing->positionMs, 83500);
    EXPECT_EQ(f.Show().State().currentSinger, ann);
}

// Each case writes some other kind of file at the path and snapshots its bytes. Opening a
// ShowStore there must throw DatabaseError with a message holding both the reason and the path.
// The bytes must be identical afterwards.
TEST(ShowStoreTest, FilesThatAreNotShowsOrAreNewerAreRefusedUntouched) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* message;
    };
    const Case cases[] = {
        {"a song library",
         [](const std::string& path) {
             library::Connection db(path, true);
             library::PrepareSchema(db);
         },
         "not a Glowsmith show"},
        {"a newer show",
         [](const std::string& path) {
             library::Connection db(path, true);
             show::PrepareShowSchema(db);
             // A schema whose user_version is above what the store reads must be refused as newer,
             // not opened.
             db.Execute("PRAGMA user_version = 99");
         },
         "newer Glowsmith"},
        {"a text file",
         [](const std::string& path) { std::ofstream(path) << "singers: Ann, Bob\n"; },
         "file is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        const std::string path = folder.File("show.db");
        c.make(path);
        // The snapshot is taken before the open attempt, so any write made while refusing would
        // show up in the comparison below.
        const auto bytes = testing_support::ReadBytes(path);
        try {
            show::ShowStore store(path);
            // Reaching this line means the constructor accepted the file.
            ADD_FAILURE() << "opened";
        } catch (const library::DatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        EXPECT_EQ(testing_support::ReadBytes(path), bytes);
    }
}

// Sets the stored last_id counter to 0 behind the store's back. After the reopen, new rows must
// not overwrite old ones: two singers load, and the history keeps both songs with the first
// singer's still first.
TEST(ShowStoreTest, AFileWithADamagedIdCountLosesNoRow) {
    ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    f.Show().QueueSong(ann, showtest::TestSong(1));
    f.Show().StartNext();
    {
        library::Connection db(f.Path(), false);
        db.Execute("UPDATE state SET value = 0 WHERE name = 'last_id'");
    }
    f.Reopen();
    const auto bob = f.Show().AddSinger("Bob");
    f.Show().QueueSong(bob, showtest::TestSong(2));
    f.Show().StartNext();
    EXPECT_EQ(f.Loaded().singers.size(), 2u);
    ASSERT_EQ(f.Show().History().size(), 2u);
    EXPECT_EQ(f.Show().History()[0].singer, "Ann");
}

TEST(ShowStoreTest, TheShowLivesBesideTheLibrary) {
    // ShowPathBeside keeps the folder of the library path and swaps only the file name for
    // show.db.
    EXPECT_EQ(show::ShowPathBeside("/home/kj/.config/Glowsmith/library.db"),
              "/home/kj/.config/Glowsmith/show.db");
}

}  // namespace

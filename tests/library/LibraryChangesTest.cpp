// The library as things change: rescans that read only what changed and keep ids, a kill in
// the middle of a scan, files that appear while the library is watched, the library file's
// schema, roots that go, and patterns changed after a scan.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "library/Schema.h"
#include "library/Sqlite.h"
#include "tests/library/LibraryFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CdgBytes;
using testing_support::DeflatedItem;
using testing_support::LibraryFixture;
using testing_support::StoredItem;

// Tallies how many batches the library reports and the track counts they carry; the tests reset
// single fields between scans and compare only what the next scan adds. The counters are atomics,
// so the test can read and reset them whatever thread calls LibraryChanged.
class Counter final : public library::LibraryObserver {
public:
    void LibraryChanged(const library::StoreChanges& changes) override {
        ++batches;
        added += changes.tracksAdded;
        changed += changes.tracksChanged;
        removed += changes.tracksRemoved;
    }
    std::atomic<int> batches{0};
    std::atomic<std::int64_t> added{0};
    std::atomic<std::int64_t> changed{0};
    std::atomic<std::int64_t> removed{0};
};

// Each test starts from the folders and files that MakeTracks writes for the fixture.
class LibraryChanges : public ::testing::Test {
protected:
    void SetUp() override { f.MakeTracks(); }

    // Every track as "location = artist / title", with its id.
    std::map<std::string, std::int64_t> Tracks() {
        // The key joins folder, file, member, artist and title, so a renamed track shows up as one
        // key gone and a new key added, while the mapped value lets a test check that the ids of
        // unchanged tracks are kept.
        library::Connection db(f.db, false);
        library::Statement rows = db.Prepare(
            "SELECT t.id, d.path || '/' || f.name || ':' || t.member || ' = ' || t.artist || "
            "' / ' || t.title FROM tracks t JOIN files f ON f.id = t.file_id "
            "JOIN folders d ON d.id = f.folder_id");
        std::map<std::string, std::int64_t> tracks;
        while (rows.Step()) {
            tracks[f.Relative(rows.Text(1))] = rows.Integer(0);
        }
        return tracks;
    }

    // What the word index holds of every track, by the track's location.
    std::map<std::string, std::string> Indexed() {
        // The join on the search table's rowid drops any track that has no row in the word index,
        // so comparing sizes exposes tracks that were never indexed.
        library::Connection db(f.db, false);
        library::Statement rows = db.Prepare(
            "SELECT d.path || '/' || f.name || ':' || t.member, s.words FROM tracks t "
            "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
            "JOIN search s ON s.rowid = t.id");
        std::map<std::string, std::string> words;
        while (rows.Step()) {
            words[f.Relative(rows.Text(0))] = rows.Text(1);
        }
        return words;
    }

    // Turns each bad file into "relative path = reason" so lists can be compared and searched as
    // plain strings.
    std::vector<std::string> Bad(library::Library& library) {
        std::vector<std::string> bad;
        for (const library::BadFile& file : library.BadFiles()) {
            bad.push_back(f.Relative(file.path) + " = " + file.reason);
        }
        return bad;
    }

    // WaitForScan blocks until the scan started here ends, so queries made afterwards see
    // everything it committed.
    static void Rescan(library::Library& library) {
        library.StartScan();
        library.WaitForScan();
    }

    LibraryFixture f;
};

TEST_F(LibraryChanges, ARescanReadsOnlyWhatChangedAndKeepsIds) {
    Counter counter;
    library::LibraryOptions options;
    options.observer = &counter;
    const auto library = f.Scanned(options);
    const auto before = Tracks();
    // The first scan in Scanned already reported batches, so the count is cleared to observe the
    // rescan alone.
    counter.batches = 0;
    Rescan(*library);
    EXPECT_EQ(counter.batches, 0) << "nothing changed, nothing written";
    EXPECT_EQ(Tracks(), before);

    // Other bytes of the same size and time are not seen: the zip is not read again.
    const std::string halo = "vendors/SC/SC1004 - Someone - Halo Of Stars.zip";
    const auto time = fs::last_write_time(f.Path(halo));
    // The zip is overwritten with junk of the same size and its old time is restored; the rescan
    // treats the file as unchanged and never reads it, so the tracks stay the same.
    f.Write(halo, testing_support::Bytes(fs::file_size(f.Path(halo)), 'x'));
    fs::last_write_time(f.Path(halo), time);
    Rescan(*library);
    EXPECT_EQ(Tracks(), before);

    // Changes: a zip's time, a new zip, a pair's audio gone, a folder gone, a zip of two
    // tracks that keeps one.
    fs::last_write_time(f.Path(halo), time + std::chrono::seconds(5));
    f.WriteZip("vendors/SC/SC2000 - Newcomer - First Song.zip",
               {DeflatedItem("n.cdg", CdgBytes(90, 40)), StoredItem("n.mp3", f.mp3)});
    fs::remove(f.Path("vendors/untagged/Some Song.mp3"));
    fs::remove_all(f.Path("vendors/zip64"));
    // The two-track archive is rewritten with only Waterloo, so only SOS is removed and Waterloo
    // keeps its id.
    f.WriteZip("vendors/multi/Party Pack.zip",
               {DeflatedItem("disc/01 - Abba - Waterloo.cdg", CdgBytes(230, 6)),
                StoredItem("disc/01 - Abba - Waterloo.mp3", f.mp3)});
    counter.added = counter.removed = 0;
    Rescan(*library);
    // Expected is the old map minus four tracks: the junk zip, the cdg whose mp3 was deleted, the
    // zip64 folder and SOS; counter.removed must match those four, and counter.added must be one
    // for the newcomer.
    std::map<std::string, std::int64_t> expected = before;
    const std::string party = "vendors/multi/Party Pack.zip:disc/";
    for (const std::string& gone :
         {halo + ":c.cdg = Someone / Halo Of Stars",
          std::string("vendors/untagged/Some Song.cdg: =  / Some Song"),
          std::string("vendors/zip64/SC1006 - Zip Sixty - Four.zip:x.cdg = Zip Sixty / Four"),
          party + "02 - Abba - SOS.CDG = Abba / SOS"}) {
        EXPECT_EQ(expected.erase(gone), 1u) << gone;
    }
    std::map<std::string, std::int64_t> after = Tracks();
    const std::string added =
        "vendors/SC/SC2000 - Newcomer - First Song.zip:n.cdg = Newcomer / First Song";
    ASSERT_EQ(after.count(added), 1u);
    EXPECT_GT(after[added], before.rbegin()->second - 100);
    after.erase(added);
    EXPECT_EQ(after, expected) << "the tracks that stayed keep their ids";
    EXPECT_EQ(counter.added, 1);
    EXPECT_EQ(counter.removed, 4);
    const std::vector<std::string> bad = Bad(*library);
    // Both files are listed as bad: the junk zip, and the cdg that is now left without its audio.
    for (const std::string& reason :
         {halo + " = not a zip archive",
          std::string("vendors/untagged/Some Song.cdg = .cdg without audio")}) {
        EXPECT_NE(std::find(bad.begin(), bad.end(), reason), bad.end()) << reason;
    }
}

TEST_F(LibraryChanges, AKillDuringAScanLeavesALibraryTheNextScanFinishes) {
    {
        // The roots are added in a scope of their own, so this library is destroyed before the
        // fork and the child opens the file on its own.
        auto library = f.Open();
        library->AddRoot(f.vendors);
        library->AddRoot(f.titles, "{title} - {artist}");
    }
    // The child scans, committing folder by folder, and is killed after its third batch.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        class Killer final : public library::LibraryObserver {
            void LibraryChanged(const library::StoreChanges&) override {
                if (++batches == 3) {
                    ::raise(SIGKILL);
                }
            }
            int batches = 0;
        } killer;
        library::LibraryOptions options;
        options.observer = &killer;
        // With one job per batch the scan commits often, so the kill lands with part of the
        // folders written and the rest still to do.
        options.scan.batchJobs = 1;
        options.scan.threads = 2;
        auto library = f.Open(options);
        library->StartScan();
        library->WaitForScan();
        ::_exit(0);  // not reached when the kill came
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The parent goes on only if the child really died of the kill rather than finishing its scan.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::size_t kept = Tracks().size();
    // Some tracks were committed before the kill, but fewer than a full scan would have written.
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 13u);
    const auto library = f.Open();
    Rescan(*library);
    const auto finished = Tracks();
    const auto finishedWords = Indexed();
    const std::vector<std::string> finishedBad = Bad(*library);
    EXPECT_FALSE(library->Search("bohemian").empty());

    // The same as a scan of the same folders from nothing.
    fs::rename(f.db, f.db + ".killed");
    fs::remove(f.db + "-wal");
    fs::remove(f.db + "-shm");
    const auto fresh = f.Scanned();
    std::vector<std::string> locations;
    // Only locations are compared, because ids may differ between the two libraries; every fresh
    // location must be found in the finished map, and with equal sizes the two key sets are equal.
    for (const auto& [location, id] : Tracks()) {
        EXPECT_EQ(finished.count(location), 1u) << location;
    }
    EXPECT_EQ(finished.size(), Tracks().size());
    EXPECT_EQ(finishedBad, Bad(*fresh));
    // The word index the first scan owed is filled in: every track is found as after a scan
    // that ran to its end.
    EXPECT_EQ(finishedWords.size(), finished.size());
    // The word index of the finished library must equal the fresh one entry for entry, so indexing
    // skipped by the kill was done by the rescan.
    EXPECT_EQ(finishedWords, Indexed());
}

TEST_F(LibraryChanges, FilesAddedWhileWatchedAppearWithinTwoSeconds) {
    const auto library = f.Scanned();
    library->Watch();
    EXPECT_EQ(library->WatchProblem(), "");
    // Polls the search every 20 ms for up to two seconds and returns true as soon as the query's
    // hits appear (present) or disappear (not present).
    const auto waitFor = [&library](const char* query, bool present) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
            if (library->Search(query).empty() != present) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    f.WriteZip("vendors/SC/SC3000 - Latecomer - Just In Time.zip",
               {DeflatedItem("l.cdg", CdgBytes(80, 50)), StoredItem("l.mp3", f.mp3)});
    EXPECT_TRUE(waitFor("latecomer", true));
    // A track two folders deep in a folder created after Watch started must also appear, so new
    // folders are watched too.
    f.WriteZip("vendors/new folder/deeper/Quick - Arrival.zip",
               {DeflatedItem("q.cdg", CdgBytes(81, 51)), StoredItem("q.mp3", f.mp3)});
    EXPECT_TRUE(waitFor("arrival", true));
    fs::remove(f.Path("vendors/SC/SC3000 - Latecomer - Just In Time.zip"));
    EXPECT_TRUE(waitFor("latecomer", false));
    // Removing the whole folder, not just a file, must also drop its tracks.
    fs::remove_all(f.Path("vendors/new folder"));
    EXPECT_TRUE(waitFor("arrival", false));
}

TEST_F(LibraryChanges, TheLibraryFileAndItsRoots) {
    {
        const auto library = f.Scanned();
        // Roots that overlap, files, patterns that do not parse.
        const std::pair<std::string, std::string> refusals[] = {
            {f.Path("vendors/SC"), "lies in the root"},
            {f.dir.Path().string(), "holds the root"},
            {f.vendors, "is already a root"},
            {f.Path("vendors/SC/SC1003-02 - Queen - Bohemian Rhapsody.bin"), "not a folder"},
            {f.Path("nowhere"), "No such file or directory"},
        };
        // Each refused AddRoot must throw LibraryError with the expected text in its message; an
        // AddRoot that returns counts as a failure.
        for (const auto& [folder, message] : refusals) {
            try {
                library->AddRoot(folder);
                ADD_FAILURE() << folder;
            } catch (const library::LibraryError& error) {
                EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                    << error.what();
            }
        }
        fs::create_directories(f.Path("other"));
        EXPECT_THROW(library->AddRoot(f.Path("other"), "{artist}"), library::LibraryError);

        // A root that went is reported and its tracks are kept; back again, it is not.
        fs::rename(f.titles, f.Path("away"));
        library->StartScan();
        const library::ScanSummary summary = library->WaitForScan();
        EXPECT_EQ(summary.missingRoots,
                  std::vector<std::string>{fs::canonical(f.Path("away")).parent_path() / "titles"});
        EXPECT_TRUE(library->Roots()[0].missing);
        // Both versions of the song are still found while the titles root is missing, since its
        // tracks are kept; after RemoveRoot only one is left.
        EXPECT_EQ(library->Search("waterloo abba").size(), 2u);
        fs::rename(f.Path("away"), f.titles);
        Rescan(*library);
        EXPECT_FALSE(library->Roots()[0].missing);

        library->RemoveRoot(f.titles);
        EXPECT_EQ(library->Roots().size(), 1u);
        EXPECT_EQ(library->Search("waterloo abba").size(), 1u);
        EXPECT_EQ(library->Stats().songs, library->Stats().tracks - 1)
            << "one song in two versions";
    }
    // A library from a newer program, and a file that is no library, are refused untouched.
    {
        library::Connection db(f.db, false);
        // The schema version is raised in a scope of its own, so this connection is closed before
        // Open tries the file.
        db.Execute("PRAGMA user_version = 99");
    }
    try {
        f.Open();
        ADD_FAILURE() << "a newer library was opened";
    } catch (const library::LibraryError& error) {
        EXPECT_NE(std::string(error.what()).find("written by a newer Glowsmith (schema 99)"),
                  std::string::npos)
            << error.what();
    }
    {
        library::Connection other(f.Path("other.db"), true);
        other.Execute("CREATE TABLE notes(text)");
    }
    library::LibraryOptions options;
    options.path = f.Path("other.db");
    // A database without the library schema is refused, and its user_version is still 0
    // afterwards, showing it was left unchanged.
    EXPECT_THROW(library::Library{options}, library::LibraryError);
    library::Connection other(f.Path("other.db"), false);
    EXPECT_EQ(other.QueryInteger("PRAGMA user_version"), 0);
}

TEST_F(LibraryChanges, APatternIsPreviewedThenKept) {
    const auto library = f.Scanned();
    // The preview applies the swapped pattern without storing it, so "Waterloo - Abba" reads as
    // artist Waterloo, title Abba; SetPattern then changes that one track, and it keeps the id it
    // had before.
    const auto previews = library->PreviewPattern(f.titles, "{artist} - {title}", 20);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(f.Relative(previews[0].file), "titles/Waterloo - Abba.zip:Waterloo - Abba.cdg");
    ASSERT_TRUE(previews[0].name.has_value());
    EXPECT_EQ(previews[0].name->artist, "Waterloo");
    EXPECT_EQ(previews[0].name->title, "Abba");

    const auto before = Tracks();
    const library::StoreChanges changes = library->SetPattern(f.titles, "{artist} - {title}");
    EXPECT_EQ(changes.tracksChanged, 1);
    const auto hits = library->Search("waterloo", {5, false});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().artist, "Waterloo");
    EXPECT_EQ(hits.back().trackId,
              before.at("titles/Waterloo - Abba.zip:Waterloo - Abba.cdg = Abba / Waterloo"));

    // A root not scanned yet is previewed from its files.
    f.Write("fresh/SC9 - Fresh - Song.cdg", CdgBytes(10, 60));
    library->AddRoot(f.Path("fresh"));
    const auto fresh = library->PreviewPattern(f.Path("fresh"), "{disc} - {artist} - {title}", 20);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].name->disc, "SC9");
    EXPECT_THROW(library->PreviewPattern(f.Path("fresh"), "{nonsense}", 20), library::LibraryError);
}

}  // namespace

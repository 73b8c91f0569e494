// The library engine on a small library made here: every kind of track and of bad file,
// search, versions and duplicates, rescans, a kill in the middle of a scan, and watching.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <thread>

#include "library/Schema.h"
#include "tests/library/LibraryFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::CdgBytes;
using testing_support::DeflatedItem;
using testing_support::LibraryFixture;
using testing_support::MakeZip;
using testing_support::StoredItem;
using testing_support::ZipItem;

bool RunsAsRoot() {
    return ::geteuid() == 0;  // permissions do not stop root: those cases are left out
}

class Library : public ::testing::Test {
protected:
    void SetUp() override;

    // "artist / title" of each hit.
    static std::vector<std::string> Names(const std::vector<library::SearchHit>& hits) {
        std::vector<std::string> names;
        for (const library::SearchHit& hit : hits) {
            names.push_back(hit.artist + " / " + hit.title);
        }
        return names;
    }

    LibraryFixture f;
    const Bytes& letItBe = f.letItBe;
};

void Library::SetUp() {
    f.MakeTracks();
}

TEST_F(Library, ScanTakesEveryTrackAndSaysWhyItRefusedTheRest) {
    const auto library = f.Scanned();
    const library::ScanSummary summary = library->WaitForScan();
    const std::map<std::string, std::string> expected = {
        {"titles/bad/truncated.zip", "truncated zip"},
        {"titles/bad/no cdg.zip", "zip without a .cdg"},
        {"titles/bad/no audio.zip", "zip without audio"},
        {"titles/bad/deflate64.zip",
         "member song.cdg compressed with Deflate64 (method 9): repack the zip"},
        {"titles/bad/encrypted.zip", "encrypted member song.cdg"},
        {"titles/bad/not a zip.zip", "not a zip archive"},
        {"titles/bad/empty.zip", "empty file"},
        {"titles/bad/alone.cdg", ".cdg without audio"},
        {"titles/bad/lonely.ogg", "audio without .cdg"},
        {"titles/bad/blank.cdg", "empty .cdg"},
        {"titles/bad/short.bin", ".bin shorter than one sector"},
        {"titles/bad/waiting.zip", "not a regular file (FIFO)"},
        {"titles/bad/loop", "symlink loop"},
        {"titles/bad/locked.zip", "unreadable: Permission denied"},
        {"titles/closed", "unreadable: Permission denied"},
        {"vendors/untagged/track07.zip:track07.cdg",
         "did not fit the pattern; named from its tags"},
        {"vendors/untagged/Some Song.cdg", "did not fit the pattern; titled by its name"},
        {"vendors/copies/Let It Be.cdg", "did not fit the pattern; titled by its name"},
    };
    std::map<std::string, std::string> bad;
    for (const library::BadFile& file : library->BadFiles()) {
        bad[f.Relative(file.path)] = file.reason;
    }
    for (const auto& [path, reason] : expected) {
        if (RunsAsRoot() && (path == "titles/bad/locked.zip" || path == "titles/closed")) {
            continue;
        }
        EXPECT_EQ(bad[path], reason) << path;
    }
    EXPECT_EQ(summary.tracks, 13);
    EXPECT_EQ(summary.notParsed, 3);
    // Root reads the locked zip (it holds no audio) and the closed folder (its zip is not one).
    EXPECT_EQ(summary.refused, 15);
    EXPECT_EQ(summary.files, RunsAsRoot() ? 32 : 31);

    // What each kind of track gives: names by the pattern, CP437 names, members of a zip
    // of several tracks, tags, a .bin's length.
    struct Expect {
        const char* query;
        const char* artist;
        const char* title;
        const char* location;
    };
    const Expect kinds[] = {
        {"motley", "Mötley Crüe", "Home Sweet Home",
         "vendors/DOS/SC1005.zip:SC1005 - Mötley Crüe - Home Sweet Home.cdg"},
        {"sos", "Abba", "SOS", "vendors/multi/Party Pack.zip:disc/02 - Abba - SOS.CDG"},
        {"tag title", "Tag Artist", "Tag Title", "vendors/untagged/track07.zip:track07.cdg"},
        {"some song", "", "Some Song", "vendors/untagged/Some Song.cdg"},
        {"bohemian", "Queen", "Bohemian Rhapsody",
         "vendors/SC/SC1003-02 - Queen - Bohemian Rhapsody.bin"},
        {"sixty four", "Zip Sixty", "Four", "vendors/zip64/SC1006 - Zip Sixty - Four.zip:x.cdg"},
    };
    for (const Expect& kind : kinds) {
        const auto hits = library->Search(kind.query);
        ASSERT_FALSE(hits.empty()) << kind.query;
        EXPECT_EQ(hits[0].artist, kind.artist) << kind.query;
        EXPECT_EQ(hits[0].title, kind.title) << kind.query;
        EXPECT_EQ(f.Relative(hits[0].Location()), kind.location);
    }
    EXPECT_EQ(library->Search("bohemian")[0].lengthMs, 1000);
    EXPECT_EQ(library->Search("halo beyonce")[0].disc, "SC1002");
}

TEST_F(Library, SearchFoldsForgivesAndRanks) {
    const auto library = f.Scanned();
    struct Case {
        const char* query;
        std::vector<std::string> first;  // the first hits, in order
        library::MatchKind match;
    };
    const Case cases[] = {
        // Exact titles first, then whole words, then the word being typed.
        {"halo", {"Beyoncé / Halo", "Someone / Halo Of Stars"}, library::MatchKind::Exact},
        {"beyonce", {"Beyoncé / Halo"}, library::MatchKind::Exact},
        {"BEYONCÉ", {"Beyoncé / Halo"}, library::MatchKind::Exact},
        {"halo beyo", {"Beyoncé / Halo"}, library::MatchKind::Typing},
        {"beyo ha", {"Beyoncé / Halo"}, library::MatchKind::Prefixes},
        // An article anywhere; the versions of a song together, one per vendor.
        {"the beatles",
         {"Beatles, The / Let It Be", "The Beatles / Let It Be"},
         library::MatchKind::Exact},
        {"let it be the beatles",
         {"Beatles, The / Let It Be", "The Beatles / Let It Be"},
         library::MatchKind::Exact},
        {"let it be beatles",
         {"Beatles, The / Let It Be", "The Beatles / Let It Be"},
         library::MatchKind::Words},
        {"q", {"Queen / Bohemian Rhapsody"}, library::MatchKind::Typing},
        // One typo in a word of five letters or more, typed whole or still being typed.
        {"beatels",
         {"Beatles, The / Let It Be", "The Beatles / Let It Be"},
         library::MatchKind::Typo},
        {"bohemain rhap", {"Queen / Bohemian Rhapsody"}, library::MatchKind::Typo},
        {"waterlo", {"Abba / Waterloo", "Abba / Waterloo"}, library::MatchKind::Typing},
        {"watrloo", {"Abba / Waterloo", "Abba / Waterloo"}, library::MatchKind::Typo},
        {"sc1003", {"Queen / Bohemian Rhapsody"}, library::MatchKind::Words},
    };
    for (const Case& c : cases) {
        const auto hits = library->Search(c.query);
        const std::vector<std::string> names = Names(hits);
        ASSERT_GE(names.size(), c.first.size()) << c.query;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.first.size()), c.first)
            << c.query;
        EXPECT_EQ(hits[0].match, c.match) << c.query;
    }
    // Short words are typed exactly: no typos below five letters, nothing for nonsense.
    for (const char* nothing : {"qeen", "xyzzy", "halo zzz", ""}) {
        EXPECT_TRUE(library->Search(nothing).empty()) << nothing;
    }
    EXPECT_EQ(library->Search("a", {2, false}).size(), 2u);
    // One hit a song: the two versions of Waterloo are one song.
    const auto songs = library->Search("waterloo", {10, true});
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].versions, 2);
}

TEST_F(Library, VersionsFollowTheVendorOrderAndCopiesAreDuplicates) {
    const auto library = f.Scanned();
    const auto vendorsOf = [&library] {
        std::vector<std::string> vendors;
        for (const library::SongVersions& song : library->Versions("beatles let it be", 5)) {
            for (const library::SearchHit& version : song.versions) {
                vendors.push_back(version.vendor);
            }
        }
        return vendors;
    };
    EXPECT_EQ(vendorsOf(), (std::vector<std::string>{"PHM", "SC"}));
    library->SetVendorOrder({"sc", "phm"});
    EXPECT_EQ(vendorsOf(), (std::vector<std::string>{"SC", "PHM"}));
    EXPECT_EQ(library->Stats().vendorOrder, (std::vector<std::string>{"SC", "PHM"}));

    // A copy that shares no name with the others is found too, once duplicates are asked for.
    f.Write("vendors/copies/track99.cdg", letItBe);
    f.Write("vendors/copies/track99.mp3", f.mp3);
    library->StartScan();
    library->WaitForScan();
    const auto groups = library->Duplicates();
    ASSERT_EQ(groups.size(), 1u);
    std::set<std::string> copies;
    for (const library::SearchHit& hit : groups[0].tracks) {
        copies.insert(f.Relative(hit.Location()));
    }
    EXPECT_EQ(copies, (std::set<std::string>{
                          "vendors/SC/SC1001-01 - The Beatles - Let It Be.zip:a.cdg",
                          "vendors/copies/Let It Be.cdg", "vendors/copies/track99.cdg"}));
    EXPECT_EQ(groups[0].bytes, letItBe.size());
    EXPECT_EQ(library->Stats().duplicateTracks, 2);
}

}  // namespace

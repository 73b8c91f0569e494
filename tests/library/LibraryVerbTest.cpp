// gstool library as scripts use it: whole processes on the small library of the tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "library/Schema.h"
#include "tests/library/LibraryFixture.h"

namespace {

using testing_support::LibraryFixture;
using testing_support::ProcessResult;

// Each test runs the gstool binary as a separate process on the tracks made in SetUp; its first
// steps expect a database with no roots yet.
class LibraryVerb : public ::testing::Test {
protected:
    void SetUp() override { f.MakeTracks(); }

    // Puts the "library" verb in front and "--db" with the fixture's database at the end, so every
    // call in a test works on one database and state carries from step to step. For example,
    // {"search", "halo"} runs "library search halo --db <dir>/library.db".
    ProcessResult Gstool(std::vector<std::string> args) {
        args.insert(args.begin(), "library");
        args.push_back("--db");
        args.push_back(f.db);
        return testing_support::Run(GSTOOL_PATH, args);
    }

    LibraryFixture f;
};

TEST_F(LibraryVerb, EveryVerbOnARealFolder) {
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // a regular expression the whole of stdout matches
        std::string err;  // a text stderr holds
    };
    // This must match the file count of the scan step: running as root, permissions stop no reads,
    // so one more file is counted.
    const std::string files = ::geteuid() == 0 ? "32" : "31";
    // An empty folder for the add step whose pattern lacks {title}, so that step's exit code 1 and
    // message come from the pattern.
    std::filesystem::create_directories(f.Path("other"));
    // The steps run in order and build on each other. Roots come before the scan, and the scan
    // before search, bad and dupes. Prefer puts SC before PHM for versions. The pattern kept with
    // --yes makes Waterloo show both ways, and remove leaves only the vendors' Waterloo. Usage
    // errors exit with 2 and refusals with 1. The dupes size is the two copies of letItBe, 300
    // packs × 24 = 7 200 bytes.
    const Step steps[] = {
        {{"roots"}, 0, "", ""},
        {{"scan"}, 1, "", "The library has no folders"},
        {{"add", f.vendors}, 0, "Added .*/vendors \\(pattern \\{disc\\}-\\{track\\} - .*\\)\n", ""},
        {{"add", f.titles, "--pattern", "{title} - {artist}"}, 0, "Added .*\n", ""},
        {{"add", f.vendors}, 1, "", "is already a root of the library"},
        {{"add", f.Path("other"), "--pattern", "{artist}"}, 1, "", "a pattern needs {title}"},
        {{"roots"}, 0, "(.*\t\\{.*\\}\t0 tracks\tnot scanned\n){2}", ""},
        {{"scan"},
         0,
         files + " files: 13 tracks, 3 not parsed, 15 refused, [0-9]+\\.[0-9] s\n",
         ""},
        {{"search", "halo"},
         0,
         "Beyoncé\tHalo\t.*/vendors/SC/SC1002 - Beyoncé - Halo.cdg\n"
         "Someone\tHalo Of Stars\t.*\\.zip:c\\.cdg\n",
         ""},
        {{"search", "abba", "--limit", "1"}, 0, "Abba\t[A-Za-z]+\t[^\n]*\n", ""},
        {{"search", "--limit", "0", "abba"}, 2, "", "--limit takes 1 to 100000"},
        {{"search"}, 2, "", "search needs words to look for"},
        {{"bad", "--csv"},
         0,
         "path,reason\n(.*\n)*.*/titles/bad/truncated.zip,truncated zip\n(.*\n)*",
         ""},
        {{"bad"},
         0,
         "(.*\n)*.*/deflate64.zip\tmember song.cdg compressed with Deflate64 \\(method 9\\): "
         "repack the zip\n(.*\n)*",
         ""},
        {{"dupes"},
         0,
         "2 tracks with the same graphics \\(7 200 bytes\\):\n"
         "  \tLet It Be\t.*/copies/Let It Be\\.cdg\n  The Beatles\tLet It Be\t.*:a\\.cdg\n",
         ""},
        {{"prefer", "sc", "phm"}, 0, "Vendor order: SC PHM\n", ""},
        {{"versions", "beatles", "let", "it", "be"},
         0,
         "The Beatles - Let It Be: 2 versions\n  SC\tSC1001\t.*\n  PHM\tPHM0501\t.*\n",
         ""},
        {{"stats"},
         0,
         "(.*\n)*tracks: 13 \\(9 in zips, 3 \\.cdg with audio, 1 \\.bin\\)\n(.*\n)*",
         ""},
        {{"pattern", f.titles, "{artist} - {title}"},
         1,
         ".*titles/Waterloo - Abba.zip:Waterloo - Abba.cdg\n    artist \"Waterloo\", title "
         "\"Abba\"\n"
         "The pattern fits 1 of 1 files.\n",
         "Not kept. Give --yes to keep it."},
        {{"pattern", f.titles, "{artist} - {title}", "--yes"},
         0,
         "(.*\n)*Kept; 1 tracks named again.\n",
         ""},
        {{"search", "abba", "waterloo"}, 0, "Abba\tWaterloo\t.*\nWaterloo\tAbba\t.*\n", ""},
        {{"remove", f.titles}, 0, "Removed .*\n", ""},
        {{"search", "waterloo"},
         0,
         "Abba\tWaterloo\t.*Party Pack.zip:disc/01 - Abba - Waterloo.cdg\n",
         ""},
        {{}, 2, "", "library needs a verb"},
        {{"frobnicate"}, 2, "", "no library verb frobnicate"},
    };
    for (const Step& step : steps) {
        const ProcessResult result = Gstool(step.args);
        const std::string what = step.args.empty() ? "(none)" : step.args[0];
        EXPECT_EQ(result.exitCode, step.exitCode) << what << ": " << result.err;
        // Stdout is checked when a pattern is given or the step succeeds, so a successful step
        // with an empty pattern must print nothing, as the first "roots" does.
        if (!step.out.empty() || step.exitCode == 0) {
            EXPECT_TRUE(std::regex_match(result.out, std::regex(step.out))) << what << " printed:\n"
                                                                            << result.out;
        }
        // An empty text is found in any stderr, so steps with "" pass this check whatever they
        // print there.
        EXPECT_NE(result.err.find(step.err), std::string::npos) << what << ": " << result.err;
    }
}

TEST_F(LibraryVerb, ALibraryFromANewerProgramIsRefused) {
    // The database must first be written by this program before its version can be raised.
    ASSERT_EQ(Gstool({"add", f.vendors}).exitCode, 0);
    {
        // The scope closes this connection before gstool opens the same file.
        library::Connection db(f.db, false);
        db.Execute("PRAGMA user_version = 7");
    }
    const ProcessResult result = Gstool({"search", "halo"});
    EXPECT_EQ(result.exitCode, 1);
    // The refusal must name both the schema found in the file and the one this build reads.
    EXPECT_NE(result.err.find("written by a newer Glowsmith (schema 7); this one reads schema " +
                              std::to_string(library::SchemaVersion)),
              std::string::npos)
        << result.err;
}

}  // namespace

/*
 * Tests the folder renaming tool. CheckThreshold turns typed text into a megabyte threshold.
 * RenameTracks renames .cdg files over that threshold to .bin, or .bin files to .cdg, in one
 * folder, and asks one yes-or-no question through a callback before renaming anything. The
 * RenameFolder fixture records that question so tests can tell whether one was asked. MakeFile
 * sets each file to an exact size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "author/tracks/RenameTools.h"
#include "cdg/BinaryFile.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using tracks::RenameDirection;

// Creates an empty file and grows it to `size` bytes, so multi-megabyte sizes need no written
// data.
void MakeFile(const std::string& path, std::uintmax_t size) {
    testing_support::WriteBytes(path, {});
    fs::resize_file(path, size);
}

TEST(RenameTools, ThresholdText) {
    struct Case {
        std::string typed;
        double megabytes;
        std::string text;
        bool beep;
    };
    // Leading digits are read and the rest dropped ("7abc" gives 7). Empty, non-numeric, zero, 0.5
    // and negative input fall back to 4 and ask for a beep.
    const Case cases[] = {
        {"4", 4, "4", false},       {"7abc", 7, "7", false}, {" 12", 12, "12", false},
        {"2.5", 2.5, "2.5", false}, {"0", 4, "4", true},     {"abc", 4, "4", true},
        {"", 4, "4", true},         {"0.5", 4, "4", true},   {"-3", 4, "4", true},
        {"25", 25, "25", false},
    };
    for (const Case& c : cases) {
        const auto checked = tracks::CheckThreshold(c.typed);
        EXPECT_EQ(checked.megabytes, c.megabytes) << c.typed;
        EXPECT_EQ(checked.text, c.text) << c.typed;
        EXPECT_EQ(checked.beep, c.beep) << c.typed;
    }
}

class RenameFolder : public ::testing::Test {
protected:
    // Runs the rename in the temporary folder with a threshold of 4. `asked` is cleared first, so
    // an empty value afterwards means no question was asked.
    tracks::RenameOutcome Rename(RenameDirection direction, bool answer = true) {
        asked.clear();
        return tracks::RenameTracks(direction, dir.Path().string(), 4,
                                    [&](const std::string& question) {
                                        asked = question;
                                        return answer;
                                    });
    }
    std::string asked;
    testing_support::TempDir dir;
};

TEST_F(RenameFolder, ToBinRenamesOnlyFilesOverTheThreshold) {
    // 4194305 is one byte over 4 × 1048576, while exact.cdg is exactly that size and stays, since
    // only files over the threshold are renamed.
    MakeFile(dir.File("big.cdg"), 4194305);
    MakeFile(dir.File("exact.cdg"), 4194304);
    MakeFile(dir.File("LOUD.CDG"), 5000000);
    MakeFile(dir.File("song.mp3"), 5000000);
    // The directory named like a track and the .mp3 are neither renamed nor counted as left alone.
    fs::create_directory(dir.File("folder.cdg"));

    const auto outcome = Rename(RenameDirection::ToBin);
    EXPECT_EQ(asked,
              "Do you wish to rename these files?\n\nAll .cdg files > 4 Mb in this folder will "
              "be renamed to .bin\n\n2 files will be renamed; 1 file will be left alone.");
    EXPECT_EQ(outcome.renamed, 2);
    EXPECT_EQ(outcome.message, "Renamed 2 files");
    EXPECT_EQ(tracks::LeftAloneLines(outcome.leftAlone), "exact.cdg: 4.0 MB, not over 4 Mb");
    EXPECT_TRUE(fs::exists(dir.File("big.bin")));
    EXPECT_TRUE(fs::exists(dir.File("LOUD.bin")));
    EXPECT_TRUE(fs::exists(dir.File("exact.cdg")));
    EXPECT_TRUE(fs::exists(dir.File("song.mp3")));
    EXPECT_TRUE(fs::is_directory(dir.File("folder.cdg")));

    // Only small .cdg files are left: nothing to ask, and the user is told why.
    const auto small = Rename(RenameDirection::ToBin);
    EXPECT_EQ(small.message, "No files need to be to renamed");
    EXPECT_EQ(small.leftAlone.size(), 1u);
    EXPECT_TRUE(asked.empty());
}

TEST_F(RenameFolder, ToCdgNeverOverwrites) {
    MakeFile(dir.File("a.bin"), 10);
    MakeFile(dir.File("b.bin"), 10);
    MakeFile(dir.File("b.cdg"), 3);  // already taken: b.bin stays

    // Answering no cancels and leaves every file as it was.
    EXPECT_TRUE(Rename(RenameDirection::ToCdg, false).cancelled);
    EXPECT_TRUE(fs::exists(dir.File("a.bin")));

    const auto outcome = Rename(RenameDirection::ToCdg);
    EXPECT_EQ(asked,
              "Do you wish to rename these files?\n\nAll .bin files in this folder will be "
              "renamed to .cdg\n\n1 file will be renamed; 1 file will be left alone.");
    EXPECT_EQ(outcome.message, "Renamed 1 file");
    EXPECT_EQ(tracks::LeftAloneLines(outcome.leftAlone), "b.bin: b.cdg already exists");
    // a.cdg holds a.bin's 10 bytes and b.cdg keeps its own 3, so no file was overwritten.
    EXPECT_EQ(fs::file_size(dir.File("a.cdg")), 10u);
    EXPECT_EQ(fs::file_size(dir.File("b.cdg")), 3u);
    EXPECT_TRUE(fs::exists(dir.File("b.bin")));
}

TEST_F(RenameFolder, NothingToMatchIsSaidWithoutAsking) {
    MakeFile(dir.File("a.cdg"), 10);
    const auto outcome = Rename(RenameDirection::ToCdg);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(outcome.message, "No files need to be to renamed");
    // A folder that does not exist throws FileError instead of reporting nothing to rename.
    EXPECT_THROW(tracks::RenameTracks(RenameDirection::ToCdg, dir.File("none"), 4,
                                      [](const std::string&) { return true; }),
                 cdg::FileError);
}

}  // namespace

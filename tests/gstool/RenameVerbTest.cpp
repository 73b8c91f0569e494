// gstool rename: a folder's tracks between .cdg and .bin names.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Gstool;
using testing_support::ProcessResult;

class RenameVerb : public ::testing::Test {
protected:
    // Creates the file empty, then resize_file extends it with zero bytes to the exact size
    // without writing any data.
    void MakeFile(const std::string& name, std::uintmax_t size) {
        testing_support::WriteBytes(dir.File(name), {});
        fs::resize_file(dir.File(name), size);
    }
    testing_support::TempDir dir;
};

TEST_F(RenameVerb, ThresholdDecidesWhichCdgFilesAreRenamed) {
    // 4194305 is one byte over 4 MiB and 4194304 exactly 4 MiB; the rule is strictly over, so only
    // big.cdg qualifies.
    MakeFile("big.cdg", 4194305);
    MakeFile("exact.cdg", 4194304);
    const std::string folder = dir.Path().string();

    // Not on a terminal and no --yes: the question is shown and nothing happens.
    ProcessResult result = Gstool({"rename", "to-bin", folder});
    // Exit 1 marks the unanswered question.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Do you wish to rename these files?\n\nAll .cdg files > 4 Mb in "
                              "this folder will be renamed to .bin"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::exists(dir.File("big.cdg")));

    result = Gstool({"rename", "to-bin", folder, "--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Files left alone are listed with their size and the reason.
    EXPECT_EQ(result.out, "Renamed 1 file\nLeft alone:\nexact.cdg: 4.0 MB, not over 4 Mb\n");
    EXPECT_TRUE(fs::exists(dir.File("big.bin")));
    EXPECT_TRUE(fs::exists(dir.File("exact.cdg")));

    // 3.5 MB is 3670016 bytes if MB counts 1048576 bytes, as the 4.0 MB report shows, so exact.cdg
    // is now over it.
    result = Gstool({"rename", "to-bin", folder, "--threshold", "3.5", "--yes"});
    EXPECT_EQ(result.out, "Renamed 1 file\n");
    EXPECT_TRUE(fs::exists(dir.File("exact.bin")));

    // to-cdg renames both .bin files back with no size test; a second run finds nothing and exits
    // 0 even without --yes.
    result = Gstool({"rename", "to-cdg", folder, "--yes"});
    EXPECT_EQ(result.out, "Renamed 2 files\n");
    result = Gstool({"rename", "to-cdg", folder});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "No files need to be to renamed\n");
}

TEST_F(RenameVerb, RefusesAndExplains) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // A missing folder fails with the system's error text and exit 1; a zero threshold or an
    // unknown direction is a usage error, exit 2.
    const Case cases[] = {
        {{"rename", "to-bin", dir.File("none"), "--yes"}, 1, "No such file or directory"},
        {{"rename", "to-bin", dir.Path().string(), "--threshold", "0"}, 2, "--threshold takes"},
        {{"rename", "sideways", dir.Path().string()}, 2, "to-bin or to-cdg"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace

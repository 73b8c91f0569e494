// Files written whole or not at all: what a user's file looks like after success, after
// every kind of failure, and when two files are written as one.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "cdg/ReplacingFile.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::FolderNames;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Files of this process can grow to `bytes` at most while it lives: a full disk.
class FileSizeLimit {
public:
    // Saves the current limit for the destructor; SIGXFSZ is ignored so a write past the limit
    // fails with an error instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops; the hard maximum is kept so the saved limit can be restored.
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, signal_);
    }

private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
};

// Views the characters as bytes without copying; the string must outlive the span.
std::span<const std::uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The number of a process that has ended.
std::string EndedProcessId() {
    // The child ends at once and waitpid reaps it, so the returned number names a process that has
    // ended.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

class ReplacingFileTest : public ::testing::Test {
protected:
    std::string Old() {
        // 1000 bytes of 7, the old file each test expects to survive or be replaced.
        const std::string path = dir.File("track.cdg");
        WriteBytes(path, Old_);
        return path;
    }
    testing_support::TempDir dir;
    const Bytes Old_ = Bytes(1000, 7);
};

TEST_F(ReplacingFileTest, CommitPutsTheWholeFileInPlaceKeepingModeAndLinks) {
    const std::string path = Old();
    ::chmod(path.c_str(), 0640);
    // The writer gets the link's name: the link must stay a link and the file it points to gets
    // the content.
    std::filesystem::create_symlink(path, dir.File("link.cdg"));
    {
        cdg::ReplacingFile file(dir.File("link.cdg"));
        for (int i = 0; i < 10000; ++i) {
            file.File().Append(Text("0123456789"));  // gathered into large writes
        }
        EXPECT_EQ(ReadBytes(path), Old_) << "nothing changes before Commit";
        file.Commit();
    }
    EXPECT_EQ(ReadBytes(path).size(), 100000u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.cdg")));
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left beside the two after Commit.
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"link.cdg", "track.cdg"}));

    // A target that does not exist yet is created by Commit.
    cdg::ReplacingFile fresh(dir.File("new.cdg"));
    fresh.File().Append(Text("abc"));
    fresh.Commit();
    EXPECT_EQ(ReadBytes(dir.File("new.cdg")), Bytes({'a', 'b', 'c'}));
}

TEST_F(ReplacingFileTest, EveryFailureLeavesTheOldFileAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(cdg::ReplacingFile&)> write;
    };
    const Case cases[] = {
        {"disk full while appending",
         [](cdg::ReplacingFile& file) {
             // The limit lives only in the lambda, so it is lifted before the ReplacingFile's
             // destructor runs during unwinding.
             const FileSizeLimit full(4096);
             for (int i = 0; i < 1000; ++i) {
                 file.File().Append(Bytes(100, 1));
             }
             file.Commit();
         }},
        {"disk full while growing",
         [](cdg::ReplacingFile& file) {
             const FileSizeLimit full(4096);
             file.File().Extend(1 << 20);
             file.Commit();
         }},
        {"disk full at the last flush",
         [](cdg::ReplacingFile& file) {
             const FileSizeLimit full(4096);
             file.File().Append(Bytes(5000, 1));
             file.Commit();
         }},
        {"a refusal half-way (no Commit)",
         [](cdg::ReplacingFile& file) {
             file.File().Append(Bytes(5000, 1));
             throw std::runtime_error("refused");
         }},
    };
    for (const Case& c : cases) {
        const std::string path = Old();
        // The ReplacingFile is built inside the check, so its destructor runs while the exception
        // unwinds and must remove its own files.
        EXPECT_ANY_THROW({
            cdg::ReplacingFile file(path);
            c.write(file);
        }) << c.name;
        EXPECT_EQ(ReadBytes(path), Old_) << c.name;
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"track.cdg"}) << c.name;
    }
}

TEST_F(ReplacingFileTest, TargetsThatAreNotFilesAreRefusedUntouched) {
    std::filesystem::create_directory(dir.File("folder.cdg"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.cdg").c_str(), 0600), 0);
    // A folder, a named pipe and a path in a missing folder are each refused at construction.
    for (const char* name : {"folder.cdg", "pipe.cdg", "missing/x.cdg"}) {
        EXPECT_THROW(cdg::ReplacingFile file(dir.File(name)), cdg::FileError) << name;
    }
    // Refusing the pipe must not have replaced or removed it.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe.cdg")));
    if (::geteuid() != 0) {  // the superuser may write anything
        const std::string path = Old();
        ::chmod(path.c_str(), 0444);
        EXPECT_THROW(cdg::ReplacingFile file(path), cdg::FileError);
    }
}

TEST_F(ReplacingFileTest, ChangesInPlaceGoToACopy) {
    const std::string path = Old();
    {
        // CopyOfTarget starts the new file as a copy of the target, so WriteAt changes bytes in
        // place.
        cdg::ReplacingFile file(path, cdg::ReplacingFile::Start::CopyOfTarget);
        file.File().WriteAt(10, Text("xy"));
        EXPECT_EQ(ReadBytes(path), Old_);
        file.Commit();
    }
    Bytes expected = Old_;
    expected[10] = 'x';
    expected[11] = 'y';
    EXPECT_EQ(ReadBytes(path), expected);
    // With CopyOfTarget a missing target is an error, as there is nothing to copy.
    EXPECT_THROW(cdg::ReplacingFile(dir.File("gone.cdg"), cdg::ReplacingFile::Start::CopyOfTarget),
                 cdg::FileError);
}

TEST_F(ReplacingFileTest, TwoFilesAreWrittenBothOrNeither) {
    const std::string first = Old();
    const std::string second = dir.File("track.wav");
    WriteBytes(second, Old_);
    {
        cdg::ReplacingFile a(first);
        cdg::ReplacingFile b(second);
        a.File().Append(Bytes(10, 1));
        // Declared after a and b, so it ends before them; only b's 5000 bytes pass 4096.
        const FileSizeLimit full(4096);
        b.File().Append(Bytes(5000, 2));
        std::vector<cdg::ReplacingFile*> both{&a, &b};
        // a alone would fit, yet the failure of b leaves both old files in place.
        EXPECT_THROW(cdg::ReplacingFile::CommitAll(both), cdg::FileError);
    }
    EXPECT_EQ(ReadBytes(first), Old_);
    EXPECT_EQ(ReadBytes(second), Old_);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"track.cdg", "track.wav"}));

    cdg::ReplacingFile a(first);
    cdg::ReplacingFile b(second);
    a.File().Append(Bytes(10, 1));
    b.File().Append(Bytes(20, 2));
    std::vector<cdg::ReplacingFile*> both{&a, &b};
    cdg::ReplacingFile::CommitAll(both);
    EXPECT_EQ(ReadBytes(first), Bytes(10, 1));
    EXPECT_EQ(ReadBytes(second), Bytes(20, 2));
}

// What a writer killed at its rename leaves, and what the next writer of the same target
// does with it: only files of writers that have ended (or older than an hour) go, and a
// record that names anything but its own files beside their targets renames nothing.
TEST_F(ReplacingFileTest, TheNextWriterTidiesOnlyWhatKilledWritersLeft) {
    // dead names an ended process, live the parent, running throughout the test.
    const std::string dead = EndedProcessId();
    const std::string live = std::to_string(::getppid());
    // Only the header field, so the record is cut short.
    const std::string recordText = std::string("gs-commit") + '\0';

    struct Case {
        const char* name;
        std::string leftover;
        int ageHours;
        bool removed;
    };
    const Case cases[] = {
        {"a writer that ended", ".track.cdg.tmp-" + dead + "-0", 0, true},
        {"a writer still running", ".track.cdg.tmp-" + live + "-0", 0, false},
        {"a running number two hours old", ".track.cdg.tmp-" + live + "-3", 2, true},
        {"another target's file", ".other.cdg.tmp-" + dead + "-0", 0, false},
        {"a name of another form", ".track.cdg.tmp-" + dead + "-x", 0, false},
        {"a user's own name", "track.cdg.tmp-" + dead + "-0", 0, false},
        {"a record cut short", ".track.cdg.commit-" + dead + "-0", 0, true},
    };
    for (const Case& c : cases) {
        // The folder is listed once per process: each case has one of its own.
        const std::filesystem::path folder = dir.Path() / std::to_string(&c - cases);
        // The case's index names its folder.
        std::filesystem::create_directory(folder);
        const std::string leftover = (folder / c.leftover).string();
        WriteBytes(leftover,
                   Text(c.leftover.find("commit") != std::string::npos ? recordText : "abc"));
        const auto then =
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(c.ageHours);
        // Turns the leftover's modification time back by ageHours, two hours for the case that
        // must go for age alone.
        std::filesystem::last_write_time(leftover, then);

        // Writing the same target triggers the tidying of this folder.
        cdg::ReplacingFile file((folder / "track.cdg").string());
        file.File().Append(Text("new"));
        file.Commit();
        EXPECT_EQ(std::filesystem::exists(leftover), !c.removed) << c.name;
        EXPECT_EQ(ReadBytes((folder / "track.cdg").string()), Bytes({'n', 'e', 'w'})) << c.name;
    }
}

TEST_F(ReplacingFileTest, ARecordNamingFilesElsewhereRenamesNothing) {
    const std::string pid = EndedProcessId();
    const std::filesystem::path folder = dir.Path() / "songs";
    const std::filesystem::path elsewhere = dir.Path() / "elsewhere";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(elsewhere);
    const std::string target = (folder / "track.cdg").string();
    const std::string stray = (elsewhere / (".track.cdg.tmp-" + pid + "-0")).string();
    const std::string record = (folder / (".track.cdg.commit-" + pid + "-0")).string();
    WriteBytes(target, Old_);
    WriteBytes(stray, Bytes(5, 9));
    std::string text = std::string("gs-commit") + '\0';
    // The record names the target, a temporary file in another folder, itself and one more field,
    // then closes with end.
    for (const std::string& field : {target, stray, record, std::string("0:0")}) {
        text += field + '\0';
    }
    text += std::string("end") + '\0';
    WriteBytes(record, Text(text));

    // A writer for another target leaves this target's record alone.
    cdg::ReplacingFile other((folder / "other.cdg").string());  // another target: not looked at
    EXPECT_TRUE(std::filesystem::exists(record));
    // Constructing a writer for the target removes the record, before any Commit.
    const cdg::ReplacingFile file(target);
    EXPECT_FALSE(std::filesystem::exists(record));
    // Nothing was renamed: the target keeps its old content and the stray file stays where it was.
    EXPECT_EQ(ReadBytes(target), Old_);
    EXPECT_EQ(ReadBytes(stray), Bytes(5, 9));
}

}  // namespace

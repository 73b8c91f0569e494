#pragma once
// The names a writer gives its files beside a target while it works, and what the next
// writer does with the ones a killed writer left there.
//
//   .NAME.tmp-PID-N     a complete temporary file about to take the place of NAME
//   .NAME.commit-PID-N  the record of a commit of several files, one beside each target
//
// A writer is only named for the moment before its rename, but a kill can land in that
// moment. The next writer of the same target removes such a temporary file once the
// process that made it has ended (or an hour has passed), and finishes a commit of
// several files that was cut between its renames, so that they end up all new.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace cdg {

// ".NAME.tmp-PID-N" beside the target, for this process.
std::filesystem::path TemporaryName(const std::filesystem::path& target, int attempt);

// Records that several temporary files are complete and are about to take their targets'
// places. One record lies beside each target, so that the next writer of any of them
// finds it; each names every file of the commit.
class CommitRecord {
public:
    struct Entry {
        std::filesystem::path target;
        std::filesystem::path temporary;
    };
    // Writes every record and puts it on the disk. Throws FileError, leaving no record,
    // when one cannot be written.
    explicit CommitRecord(const std::vector<Entry>& entries);
    // Removes the records: the commit is done or was abandoned before any rename.
    ~CommitRecord();
    CommitRecord(const CommitRecord&) = delete;
    CommitRecord& operator=(const CommitRecord&) = delete;

    // Leaves the records for the next writer: a rename failed after another succeeded.
    void Keep() { keep_ = true; }

private:
    std::vector<std::filesystem::path> records_;
    bool keep_ = false;
};

// Run before `target` is written. A commit of several files that a killed writer left
// between its renames is finished when all its records are whole (every file takes its
// place), and abandoned otherwise (no file does). Temporary files of the target whose
// writer has ended, or which are older than an hour, are removed. Only this user's files
// are touched; the folder is listed once per process.
void TidyAfterKilledWriters(const std::filesystem::path& target);

}  // namespace cdg

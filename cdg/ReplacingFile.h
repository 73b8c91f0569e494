#pragma once
// A user's file written whole or not at all. The bytes go to a temporary file in the
// target's folder, which takes the target's place only once it is complete and on the
// disk. Until then the target stays exactly as it was: a kill, a full disk or a refused
// input half-way leaves the old file and no part of the new one. The temporary file has
// no name until the moment before its rename; what a kill in that moment leaves is
// removed by the next writer of the same target.

#include <filesystem>
#include <optional>
#include <span>

#include "cdg/BinaryFile.h"

namespace cdg {

class ReplacingFile {
public:
    enum class Start {
        Empty,         // a new file
        CopyOfTarget,  // the target's bytes, to be changed in place
    };

    // Opens the temporary file, first tidying what killed writers left beside the target
    // (see LeftoverFiles.h). Throws FileError when the target is a folder or another
    // thing that is not a regular file (a device, a FIFO), an existing target may not be
    // written, or the folder takes no new file. A link is followed: the file it points to
    // is replaced.
    explicit ReplacingFile(const std::filesystem::path& target, Start start = Start::Empty);
    ~ReplacingFile();  // discards the temporary file unless Commit succeeded
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    BinaryFile& File() { return *file_; }
    const std::filesystem::path& Target() const { return target_; }

    // Writes out, flushes to the disk and puts the file in the target's place. Throws
    // FileError when any of it fails; the target is then unchanged.
    void Commit();

    // Commits several files as one: all are written and flushed before the first takes
    // its target's place, so a failed write changes none of the targets; a kill between
    // the renames is finished by the next writer of any of the targets.
    static void CommitAll(std::span<ReplacingFile* const> files);

private:
    void Prepare();  // written out and on the disk
    void Name();     // gives the complete file its temporary name beside the target
    void Rename();
    void Discard() noexcept;

    std::filesystem::path target_;
    std::optional<BinaryFile> file_;
    // The temporary file's name; empty while it has none (an unnamed file until Name).
    std::filesystem::path temporary_;
    bool prepared_ = false;  // written and flushed
    bool committed_ = false;
};

}  // namespace cdg

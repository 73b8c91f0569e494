#include "cdg/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cdg/LeftoverFiles.h"

namespace cdg {
namespace {

[[noreturn]] void ThrowSystemError(int error, const std::filesystem::path& path) {
    throw FileError(std::strerror(error), error, path);
}

std::filesystem::path ResolvedTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Copies the whole of `from` into `to`, which is empty.
void CopyBytes(int from, int to, const std::filesystem::path& target) {
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied > 0) {
            continue;
        }
        if (copied == 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            ThrowSystemError(errno, target);
        }
        break;  // this filesystem pair does not copy in the kernel: copy through a buffer
    }
    std::vector<char> buffer(BinaryFile::AppendBlockBytes * 4);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ThrowSystemError(errno, target);
        }
        if (got == 0) {
            return;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                ThrowSystemError(errno, target);
            }
            done += put;
        }
    }
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& target, Start start)
    : target_(ResolvedTarget(target)) {
    TidyAfterKilledWriters(target_);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        ThrowSystemError(EISDIR, target_);
    }
    // A device, FIFO or socket is not a file to replace with a copy of one.
    if (exists && !S_ISREG(existing.st_mode)) {
        throw FileError(NotRegularFileMessage, 0, target_);
    }
    // Replacing a read-only file by renaming would quietly get round its protection.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        ThrowSystemError(errno, target_);
    }
    if (start == Start::CopyOfTarget && !exists) {
        ThrowSystemError(ENOENT, target_);
    }

    // An unnamed file leaves nothing behind if the process is killed while it is written;
    // it gets a name only when it is complete. Filesystems without unnamed files get a
    // named temporary file from the start.
    int fd = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        ThrowSystemError(errno, target_);
    }
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary_ = TemporaryName(target_, attempt);
        fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            temporary_.clear();
            ThrowSystemError(error, target_);
        }
    }
    if (fd < 0) {
        temporary_.clear();
        ThrowSystemError(EEXIST, target_);
    }
    file_.emplace(BinaryFile(fd, target_));
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);  // mode 0666 otherwise lets the umask decide
    }
    if (start == Start::CopyOfTarget) {
        try {
            const BinaryFile source = BinaryFile::OpenRead(target_);
            CopyBytes(source.Descriptor(), fd, target_);
        } catch (...) {
            Discard();
            throw;
        }
    }
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        Discard();
    }
}

void ReplacingFile::Prepare() {
    if (!prepared_) {
        file_->Sync();
        prepared_ = true;
    }
}

void ReplacingFile::Name() {
    // Named only now, just before the rename: a kill until here leaves nothing behind.
    if (temporary_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(file_->Descriptor());
        for (int attempt = 0; temporary_.empty(); ++attempt) {
            const std::filesystem::path name = TemporaryName(target_, attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = name;
            } else if (errno != EEXIST || attempt >= 100) {
                ThrowSystemError(errno, target_);
            }
        }
    }
    if (file_->Descriptor() >= 0) {
        file_->Close();
    }
}

void ReplacingFile::Rename() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ThrowSystemError(errno, target_);
    }
    temporary_.clear();
    committed_ = true;
    file_.reset();
    // The new name is on the disk once the folder is.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplacingFile::Commit() {
    try {
        Prepare();
        Name();
        Rename();
    } catch (...) {
        Discard();
        throw;
    }
}

void ReplacingFile::CommitAll(std::span<ReplacingFile* const> files) {
    if (files.size() == 1) {
        files.front()->Commit();
        return;
    }
    std::vector<CommitRecord::Entry> entries;
    try {
        for (ReplacingFile* file : files) {
            file->Prepare();
        }
        for (ReplacingFile* file : files) {
            file->Name();
            entries.push_back({file->target_, file->temporary_});
        }
    } catch (...) {
        for (ReplacingFile* file : files) {
            file->Discard();
        }
        throw;
    }
    // From here the files take their places together: the record beside each target lets
    // the next writer finish the renames if this process is killed between them.
    std::optional<CommitRecord> record;
    try {
        record.emplace(entries);
    } catch (...) {
        for (ReplacingFile* file : files) {
            file->Discard();
        }
        throw;
    }
    std::size_t renamed = 0;
    try {
        for (; renamed < files.size(); ++renamed) {
            files[renamed]->Rename();
        }
    } catch (...) {
        if (renamed == 0) {
            for (ReplacingFile* file : files) {
                file->Discard();
            }
        } else {
            // Half of the files are in place: the rest stay named for the next writer.
            record->Keep();
            for (ReplacingFile* file : files) {
                file->temporary_.clear();
                file->committed_ = true;
            }
        }
        throw;
    }
}

void ReplacingFile::Discard() noexcept {
    file_.reset();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace cdg

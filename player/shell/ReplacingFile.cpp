/*
 * Builds a replacement file beside its target under a unique hidden name, then flushes it and
 * renames it over the target, so the target holds either its old bytes or all the new ones. The
 * constructor resolves a symbolic link, refuses a directory or a target it may not write, creates
 * the temporary file and copies the target's permission bits. Append and then Commit follow.
 * error_ keeps the first errno, and every later step is skipped once it is set. Discard, run by
 * Commit and the destructor, closes the descriptor and removes any temporary file still left.
 */
#include "player/shell/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace shell {

namespace {

// A link to the settings file stays a link: write where it points.
std::string ResolvedTarget(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        // weakly_canonical follows the link. A rename onto the link's own path would put a plain
        // file in place of the link. On any error the given path is used as it is.
        const auto resolved = std::filesystem::weakly_canonical(path, error);
        if (!error)
            return resolved.string();
    }
    return path;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath) : target_(ResolvedTarget(targetPath)) {
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            error_ = EISDIR;
            return;
        }
        // Replacing a read-only file by renaming would quietly get round its protection.
        if (::access(target_.c_str(), W_OK) != 0) {
            error_ = errno;
            return;
        }
    }
    const auto slash = target_.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // O_EXCL refuses a name that already exists, so a leftover temporary file is skipped. For
    // example, "/cfg/a.ini" in process 1234 tries "/cfg/.a.ini.tmp-1234-0", then "-1", and so on
    // up to 100 names. Any error other than EEXIST stops the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(attempt);
        // Mode 0666 lets the user's umask decide, as for any newly created file.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temporary_.clear();
        return;
    }
    // st_mode is still zero only when stat failed above, so there is no target whose permission
    // bits could be copied.
    if (existing.st_mode != 0)
        ::fchmod(fd_, existing.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Append(std::string_view bytes) {
    // A short write leaves the remaining bytes for the next turn and EINTR retries. Any other
    // failure sets error_, which ends this loop and turns later Appends into no-ops.
    while (error_ == 0 && !bytes.empty()) {
        const auto written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR)
                error_ = errno;
            continue;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

int ReplacingFile::Commit() {
    // fsync runs before the rename, so the target's name never points at data that is still only
    // in memory.
    if (error_ == 0 && ::fsync(fd_) != 0)
        error_ = errno;
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0)
        error_ = errno;
    fd_ = -1;
    // The rename runs only when every earlier write, flush and close succeeded. Otherwise Discard
    // below removes the temporary file and the target stays untouched.
    if (error_ == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error_ = errno;
    // Clearing the name keeps Discard from unlinking what is now the target.
    if (error_ == 0)
        temporary_.clear();  // it is the target now
    Discard();
    return error_;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace shell

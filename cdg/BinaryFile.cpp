/*
 * Wraps a POSIX descriptor in BinaryFile, which reads and writes at given offsets with pread and
 * pwrite, and MemoryBytes, which serves the same ByteSource reads from a span. Appends gather in
 * pending_ and are written at pendingOffset_ by Flush. ReadAt, WriteAt, Extend, Sync, Close and
 * the destructor each flush first, so they see the file as if every append had already been
 * written. Failures become FileError with the strerror text, the errno and the path.
 */
#include "cdg/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace cdg {
namespace {

[[noreturn]] void ThrowSystemError(int error, const std::filesystem::path& path) {
    throw FileError(std::strerror(error), error, path);
}

}  // namespace

// Reading past the end gives 0. Otherwise the copy stops at the end of the data: 10 bytes read at
// offset 8 into 5 places gives 2.
std::size_t MemoryBytes::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset >= bytes_.size()) {
        return 0;
    }
    const auto count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
    return static_cast<std::size_t>(count);
}

BinaryFile BinaryFile::Open(const std::filesystem::path& path, int flags) {
    // The 0666 mode matters only when O_CREAT makes a new file. A folder that opens is closed and
    // refused with EISDIR; a failed fstat is not itself treated as an error here.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        ThrowSystemError(errno, path);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        ThrowSystemError(EISDIR, path);
    }
    return BinaryFile(fd, path);
}

BinaryFile BinaryFile::OpenRead(const std::filesystem::path& path) {
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; it is cleared again
    // because it means nothing to a regular file's reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ThrowSystemError(errno, path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno is saved before close() can overwrite it. When fstat failed, st_mode stays 0, so
        // only the last branch runs and reports fstat's own error. A FIFO, device or socket gets
        // code 0 and NotRegularFileMessage.
        const int error = errno;
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            ThrowSystemError(EISDIR, path);
        }
        if (info.st_mode != 0) {
            throw FileError(NotRegularFileMessage, 0, path);
        }
        ThrowSystemError(error, path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return BinaryFile(fd, path);
}

BinaryFile BinaryFile::Create(const std::filesystem::path& path) {
    return Open(path, O_RDWR | O_CREAT | O_TRUNC);
}

BinaryFile BinaryFile::OpenWrite(const std::filesystem::path& path) {
    return Open(path, O_RDWR);
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      pending_(std::move(other.pending_)),
      pendingOffset_(other.pendingOffset_) {}

// The descriptor this object holds is closed before the other's is taken. The self-check keeps a
// self-move from closing the only descriptor.
BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        pending_ = std::move(other.pending_);
        pendingOffset_ = other.pendingOffset_;
    }
    return *this;
}

// Flush errors are swallowed because a destructor must not throw; only Close reports them.
BinaryFile::~BinaryFile() {
    if (fd_ >= 0) {
        try {
            Flush();
        } catch (const FileError&) {
            // Closing without Close() is the path of a write that already failed.
        }
        ::close(fd_);
    }
}

// This is const so that the const ReadAt can flush, which is why pending_ and pendingOffset_ are
// mutable.
void BinaryFile::Flush() const {
    if (pending_.empty()) {
        return;
    }
    std::vector<std::uint8_t> bytes;
    bytes.swap(pending_);  // gone whatever happens: a failed write is reported once
    WriteAll(pendingOffset_, bytes);
}

void BinaryFile::WriteAll(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
    std::size_t done = 0;
    // pwrite may write less than asked. The loop resumes at done and repeats a call cut short by a
    // signal (EINTR).
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError(errno, path_);
        }
        done += static_cast<std::size_t>(put);
    }
}

std::uint64_t BinaryFile::Size() const {
    // While appends are gathered, the file on disk is shorter than it will be, so the length comes
    // from the pending block. For example, 1000 bytes on disk plus 24 gathered gives 1024 without
    // a system call.
    if (!pending_.empty()) {
        return pendingOffset_ + pending_.size();
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        ThrowSystemError(errno, path_);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t BinaryFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    Flush();
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError(errno, path_);
        }
        // A zero-byte read is the end of the file, and the count returned is then smaller than
        // out.size().
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void BinaryFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    Flush();
    WriteAll(offset, bytes);
}

void BinaryFile::Append(std::span<const std::uint8_t> bytes) {
    // The first append after a flush fixes where the block belongs, taken from the current length;
    // later appends only grow the block. With 24-byte packs, the 2731st append passes 65536 bytes
    // and sends the block.
    if (pending_.empty()) {
        pendingOffset_ = Size();
        pending_.reserve(AppendBlockBytes);
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() >= AppendBlockBytes) {
        Flush();
    }
}

void BinaryFile::Extend(std::uint64_t size) {
    if (Size() >= size) {
        return;
    }
    // Flushing first leaves pending_ empty, so later Size calls read the grown length from fstat
    // instead of the shorter end of the pending block.
    Flush();
    // Grows the file without writing: the filesystem hands back zeros for the new bytes.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        ThrowSystemError(errno, path_);
    }
}

void BinaryFile::Sync() {
    Flush();
    if (::fsync(fd_) != 0) {
        ThrowSystemError(errno, path_);
    }
}

void BinaryFile::Close() {
    if (fd_ >= 0) {
        try {
            Flush();
        } catch (const FileError&) {
            ::close(std::exchange(fd_, -1));
            throw;
        }
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            ThrowSystemError(errno, path_);
        }
    }
}

bool IsExistingFile(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload, a missing or unreadable path returns false instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

void CheckInputFile(const std::filesystem::path& path) {
    // Opening checks that the path is a readable regular file, and Close also reports any error
    // from closing it.
    BinaryFile::OpenRead(path).Close();
}

std::string MessageWithPath(const FileError& error) {
    // For example, "No space left on device" followed by "/music/song.cdg" on the next line. A
    // FileError without a path gives the text alone.
    if (error.Path().empty()) {
        return error.what();
    }
    return std::string(error.what()) + "\n" + error.Path().string();
}

void IgnoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace cdg

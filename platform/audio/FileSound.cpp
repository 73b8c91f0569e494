/*
 * Reads sound bytes by position for two kinds of image. MemorySound copies from its own vector.
 * FileSound reads through a descriptor that Open keeps only after checking it is a regular file,
 * and it records the file's size and change time so a later measurement can be matched against it.
 */
#include "platform/audio/FileSound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace audio {

std::size_t MemorySound::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset >= bytes_.size()) {
        return 0;
    }
    // Clamped to the bytes left: for a 10-byte image, offset 8 and a 4-byte request, 2 bytes are
    // copied.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
}

std::shared_ptr<const FileSound> FileSound::Open(const std::string& path) {
    // O_NONBLOCK keeps open() itself from waiting for a writer on a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // A FIFO, device or directory is closed again and refused, so no read ever waits on one.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Seconds and nanoseconds are folded into one nanosecond count.
    const std::int64_t modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return std::shared_ptr<const FileSound>(
        new FileSound(fd, static_cast<std::uint64_t>(info.st_size), modified, path));
}

FileSound::~FileSound() {
    ::close(fd_);
}

std::size_t FileSound::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    // pread may return fewer bytes than asked for, so the loop keeps reading until the span is
    // full. An interrupted call is retried.
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // the end, or a failed read: the decoder sees the sound end there
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace audio

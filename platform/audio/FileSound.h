#pragma once
// An audio file on disk as a sound image: FFmpeg reads it through us, never by its name, so
// only a regular file is ever opened and nothing waits on a FIFO or a device.

#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"

namespace audio {

class FileSound final : public SoundImage {
public:
    // nullptr when the path is not a regular file this user can read.
    static std::shared_ptr<const FileSound> Open(const std::string& path);
    ~FileSound() override;
    FileSound(const FileSound&) = delete;
    FileSound& operator=(const FileSound&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;
    std::string Name() const override { return path_; }
    // When the file was last changed, in ns: with the path and size, what tells whether a
    // length measured earlier still holds.
    std::int64_t ModifiedNs() const { return modifiedNs_; }

private:
    FileSound(int fd, std::uint64_t size, std::int64_t modifiedNs, std::string path)
        : fd_(fd), size_(size), modifiedNs_(modifiedNs), path_(std::move(path)) {}

    int fd_;
    std::uint64_t size_;
    std::int64_t modifiedNs_;
    std::string path_;
};

}  // namespace audio

#pragma once
// Tags of audio files through FFmpeg's demuxers: the container's header is read (ID3,
// Vorbis comments, MP4 atoms, ...) and nothing is decoded.

#include "library/TagReader.h"

namespace library {

class FfmpegTagReader final : public TagReader {
public:
    std::optional<AudioTags> ReadFile(const std::string& path) override;
    std::optional<AudioTags> ReadMemory(std::span<const std::uint8_t> bytes) override;
};

}  // namespace library

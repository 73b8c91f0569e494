#pragma once
// Artist and title from the tags of an audio file, read from its header without decoding.
// The library asks only for tracks whose file name left one of them open.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace library {

struct AudioTags {
    std::string artist;  // empty when the tags have none
    std::string title;
};

class TagReader {
public:
    virtual ~TagReader() = default;
    // nullopt when the file cannot be read as audio. Called from several threads at once.
    virtual std::optional<AudioTags> ReadFile(const std::string& path) = 0;
    // The same for an audio file held in memory (a member of a zip).
    virtual std::optional<AudioTags> ReadMemory(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace library

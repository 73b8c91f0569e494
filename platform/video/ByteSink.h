#pragma once

#include <cstdint>
#include <span>

namespace video {

// Where a movie's bytes go. Containers come back to fill in their headers once the
// lengths are known, so bytes arrive at offsets, not only at the end. Failures are the
// sink's own to throw; the writer passes them on unchanged.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace video

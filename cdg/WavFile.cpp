#include "cdg/WavFile.h"

#include <algorithm>
#include <cstring>

namespace cdg {
namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void PutLe32(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
}
void PutLe16(std::uint8_t* p, unsigned v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

[[noreturn]] void Refuse() {
    throw FileError(std::string(WavFormatMessage));
}

}  // namespace

WavAudioSpan LocateWavAudio(const ByteSource& bytes) {
    const std::uint64_t size = bytes.Size();
    std::array<std::uint8_t, 36> header{};
    if (bytes.ReadAt(0, header) < header.size()) {
        Refuse();
    }
    // Only the channels, the rate and the bits decide; the format tag, the byte rate, the
    // block align and the format block's own length are not consulted.
    if (Le16(&header[22]) != 2 || Le32(&header[24]) != 44100 || Le16(&header[34]) != 16) {
        Refuse();
    }

    std::uint64_t position = 36;
    for (;;) {
        std::array<std::uint8_t, 8> chunk{};
        if (bytes.ReadAt(position, chunk) < chunk.size()) {
            Refuse();  // the end came before any "data" header
        }
        if (std::memcmp(chunk.data(), "data", 4) == 0) {
            position += 8;
            break;
        }
        if (chunk[0] == 0 && chunk[1] == 0 && chunk[2] == 'd' && chunk[3] == 'a') {
            // The "data" header after an 18-byte format block, met two bytes early.
            position += 10;
            break;
        }
        // RIFF pads a chunk of odd length with one byte.
        const std::uint64_t length = Le32(&chunk[4]);
        position += 8 + length + (length & 1);
        if (position > size) {
            Refuse();
        }
    }
    if (position > size) {
        Refuse();
    }
    return {position, size - position};
}

void WavSource::ReadNext(std::span<std::uint8_t> out) {
    std::size_t got = 0;
    if (read_ < audio_.bytes) {
        const auto wanted = std::min<std::uint64_t>(out.size(), audio_.bytes - read_);
        got = file_.ReadAt(audio_.offset + read_, out.first(static_cast<std::size_t>(wanted)));
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
    read_ += out.size();
}

WavSource WavFileCheck(const std::filesystem::path& path) {
    if (!IsExistingFile(path)) {
        throw FileError(std::string(WavMissingMessage), 0, path);
    }
    BinaryFile file = BinaryFile::OpenRead(path);
    try {
        const WavAudioSpan audio = LocateWavAudio(file);
        return WavSource(std::move(file), audio);
    } catch (const FileError& error) {
        throw FileError(error.what(), error.Code(), path);
    }
}

std::array<std::uint8_t, WavHeaderBytes> MakeWavHeader(std::uint64_t fileLength) {
    // The header itself is part of every file it describes.
    fileLength = std::max<std::uint64_t>(fileLength, WavHeaderBytes);
    std::array<std::uint8_t, WavHeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    PutLe32(&h[4], fileLength - 8);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    PutLe32(&h[16], 16);
    PutLe16(&h[20], 1);
    PutLe16(&h[22], 2);
    PutLe32(&h[24], 44100);
    PutLe32(&h[28], 176400);
    PutLe16(&h[32], 4);
    PutLe16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    PutLe32(&h[40], fileLength - WavHeaderBytes);
    return h;
}

}  // namespace cdg

#pragma once
// What the loader makes of a track's files without copying them: the packs of a .cdg or
// .bin read from the file as they are needed, and the WAV images the player plays for a
// .bin and for silence, made as they are read.

#include <array>
#include <cstdint>
#include <memory>

#include "cdg/BinaryFile.h"
#include "platform/audio/AudioPlayer.h"
#include "player/engine/PackList.h"

namespace engine {

inline constexpr int WavImageHeaderBytes = 46;

// The 46-byte header of a 44100 Hz 16-bit stereo WAV image of audioBytes (an 18-byte
// format block); past 32 bits its lengths say 0xFFFFFFFF, to the end of the image.
std::array<std::uint8_t, WavImageHeaderBytes> WavImageHeader(std::uint64_t audioBytes);

// The packs of a .cdg (back to back, a trailing part of a pack ignored) or of a .bin (the
// last 96 bytes of every whole 2448-byte sector), counted when the file is opened.
class FilePacks final : public PackSource {
public:
    enum class Kind { Cdg, Bin };
    FilePacks(std::shared_ptr<const cdg::BinaryFile> file, Kind kind);
    std::int64_t Count() const override { return count_; }
    void Read(std::int64_t first, std::span<cdg::Pack> out) const override;

private:
    std::shared_ptr<const cdg::BinaryFile> file_;
    Kind kind_;
    std::int64_t count_;
};

// audioBytes of silence after the WAV header.
class SilenceImage final : public audio::SoundImage {
public:
    explicit SilenceImage(std::uint64_t audioBytes) : audioBytes_(audioBytes) {}
    std::uint64_t Size() const override { return WavImageHeaderBytes + audioBytes_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    std::uint64_t audioBytes_;
};

// The audio of a .bin: after the header, the first 2352 bytes of each whole sector in turn,
// then silence up to audioBytes (a .bin cut inside a sector keeps its full length).
class BinAudioImage final : public audio::SoundImage {
public:
    BinAudioImage(std::shared_ptr<const cdg::BinaryFile> file, std::uint64_t audioBytes);
    std::uint64_t Size() const override { return WavImageHeaderBytes + audioBytes_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;
    std::string Name() const override { return file_->Path().string(); }

private:
    std::shared_ptr<const cdg::BinaryFile> file_;
    std::uint64_t audioBytes_;
    std::uint64_t sectors_;  // whole sectors when the file was opened
};

}  // namespace engine

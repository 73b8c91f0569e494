#pragma once
// WAV files of CD audio (44100 Hz, 16-bit, stereo): the reader that finds their audio
// and the 44-byte header that is written after the audio.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "cdg/BinaryFile.h"
#include "cdg/TrackGeometry.h"

namespace cdg {

inline constexpr std::string_view WavMissingMessage = "WAV file does not exist";
inline constexpr std::string_view WavFormatMessage =
    "WAV file is wrong format. Correct format is 44100 Hz, 16-bit stereo.";

struct WavAudioSpan {
    std::uint64_t offset = 0;  // first audio byte
    std::uint64_t bytes = 0;   // audio bytes, to the end of the file
};

// Checks channels, rate and bits of the header at the front and walks the chunks from
// offset 36 to the "data" header (also met two bytes early, after an 18-byte format
// block). The audio runs to the end of the data; the data chunk's own length is not used.
// Throws FileError(WavFormatMessage) for anything else, including chunks that run past
// the end or no "data" header at all.
WavAudioSpan LocateWavAudio(const ByteSource& bytes);

// An accepted WAV file, open and positioned at its first audio byte.
class WavSource {
public:
    WavSource(BinaryFile file, WavAudioSpan audio) : file_(std::move(file)), audio_(audio) {}

    std::uint64_t AudioBytes() const { return audio_.bytes; }
    double Seconds() const { return static_cast<double>(audio_.bytes) / 44100.0 / 4.0; }
    bool Exhausted() const { return read_ >= audio_.bytes; }
    // Fills `out` with the next audio bytes; past the end of the audio it reads zeros.
    void ReadNext(std::span<std::uint8_t> out);
    void Close() { file_.Close(); }

private:
    BinaryFile file_;
    WavAudioSpan audio_;
    std::uint64_t read_ = 0;
};

// Opens and checks a WAV file. Throws FileError with WavMissingMessage when the path is
// not an existing file, with WavFormatMessage when the file is not acceptable; the error
// carries the path.
WavSource WavFileCheck(const std::filesystem::path& path);

// The 44-byte PCM header for a finished file of fileLength bytes.
std::array<std::uint8_t, WavHeaderBytes> MakeWavHeader(std::uint64_t fileLength);

}  // namespace cdg

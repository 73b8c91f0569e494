#pragma once
// Files and processes for tests: a temporary folder per test, byte files, WAV files
// and runs of our command-line programs.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cdg/Pack.h"

namespace testing_support {

// Code built with the sanitizers runs several times slower; timings allow for it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int SlowerUnderSanitizers = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int SlowerUnderSanitizers = 10;
#else
inline constexpr int SlowerUnderSanitizers = 1;
#endif
#else
inline constexpr int SlowerUnderSanitizers = 1;
#endif

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

using Bytes = std::vector<std::uint8_t>;

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);
Bytes ReadBytes(const std::string& path);
Bytes Concat(std::span<const cdg::Pack> packs);

// audioBytes of a repeating pattern (byte i is (i * 7 + 1) mod 251), so every slice of
// the audio can be recognised where it lands.
Bytes AudioPattern(std::size_t audioBytes);

// A 44100 Hz 16-bit stereo WAV with the standard 44-byte header around `audio`.
Bytes WavFileBytes(std::span<const std::uint8_t> audio);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell) and waits for it.
ProcessResult Run(const std::string& program, const std::vector<std::string>& args);

// The same with the files the program writes limited to `fileSizeLimit` bytes
// (RLIMIT_FSIZE, as `ulimit -f` sets it, with SIGXFSZ at its default): the program must
// itself turn the signal into a write that fails as on a full disk.
ProcessResult RunWithFileLimit(const std::string& program, const std::vector<std::string>& args,
                               std::uint64_t fileSizeLimit);

// The names in a folder, sorted: to see that a failed write left nothing behind.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

}  // namespace testing_support

namespace testing_support {

// Runs the ffmpeg command line (for test fixtures); true when it succeeded.
bool Ffmpeg(const std::vector<std::string>& args);

// A sine of `hz` lasting `seconds`, 44100 Hz stereo, encoded by the file's extension.
bool MakeSine(const std::string& path, double hz, double seconds);

// The interleaved 16-bit samples of a 44100 Hz stereo PCM WAV written by us or ffmpeg.
std::vector<std::int16_t> ReadWavSamples(const std::string& path);

// The frequency of one channel's tone from its zero crossings, over [from, to) seconds.
double ToneFrequency(const std::vector<std::int16_t>& samples, int channel, double from, double to);

}  // namespace testing_support

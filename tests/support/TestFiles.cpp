/*
 * Test helpers that stage files and run programs. A TempDir makes a uniquely named folder and
 * removes it with its contents when it goes out of scope. Byte, pack, patterned-audio and WAV
 * helpers build the inputs written into that folder. Run and RunWithFileLimit start a program
 * through QProcess without a shell, optionally capping the size of files it writes. The ffmpeg
 * helpers make real audio fixtures, and ReadWavSamples with ToneFrequency check which tone ends up
 * where in a decoded WAV.
 */
#include "tests/support/TestFiles.h"

#include <sys/resource.h>
#include <QProcess>
#include <QStringList>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "cdg/WavFile.h"

namespace testing_support {

// mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; a null
// result means no folder was made, and construction fails with an exception.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    // trunc replaces any existing file; a failed open and a failed write both leave the stream
    // failed, so the single check below covers both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // istreambuf_iterator copies raw bytes, whitespace included; an empty file gives empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Concat(std::span<const cdg::Pack> packs) {
    Bytes bytes;
    for (const cdg::Pack& pack : packs) {
        bytes.insert(bytes.end(), pack.begin(), pack.end());
    }
    return bytes;
}

Bytes AudioPattern(std::size_t audioBytes) {
    Bytes audio(audioBytes);
    for (std::size_t i = 0; i < audioBytes; ++i) {
        // Byte values stay in 0..250 and repeat every 251 bytes, e.g. i = 0 gives 1, i = 1 gives
        // 8, i = 36 gives 253 % 251 = 2.
        audio[i] = static_cast<std::uint8_t>((i * 7 + 1) % 251);
    }
    return audio;
}

Bytes WavFileBytes(std::span<const std::uint8_t> audio) {
    // The header is told the whole file size, header plus audio, and the audio is copied in at
    // offset WavHeaderBytes, just after it.
    const auto header = cdg::MakeWavHeader(cdg::WavHeaderBytes + audio.size());
    Bytes bytes(header.size() + audio.size());
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(audio.begin(), audio.end(), bytes.begin() + cdg::WavHeaderBytes);
    return bytes;
}

namespace {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         std::uint64_t fileSizeLimit) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    QProcess process;
    // A limit of 0 means no limit, which is how Run calls this.
    if (fileSizeLimit > 0) {
        // The modifier runs in the child after fork and before exec, so the limit and the signal
        // setting apply to the started program only.
        process.setChildProcessModifier([fileSizeLimit] {
            // As a shell's ulimit leaves it: the signal would end a program that does not
            // ignore it itself.
            ::signal(SIGXFSZ, SIG_DFL);
            // The soft and hard limits are both set to the same value.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QString::fromStdString(program), arguments);
    ProcessResult result;
    // Waits at most 600000 ms; if the program never starts or does not finish in time, the default
    // result is returned, with exitCode -1 and empty output.
    if (!process.waitForFinished(600000)) {
        return result;
    }
    // A crash, including death by SIGXFSZ, reports -1, so it can never pass for exit code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

}  // namespace

ProcessResult Run(const std::string& program, const std::vector<std::string>& args) {
    return RunProcess(program, args, 0);
}

ProcessResult RunWithFileLimit(const std::string& program, const std::vector<std::string>& args,
                               std::uint64_t fileSizeLimit) {
    return RunProcess(program, args, fileSizeLimit);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // directory_iterator lists no "." or ".." and gives no set order, so the names are sorted to
    // compare predictably; it throws if the folder is missing.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support

namespace testing_support {

bool Ffmpeg(const std::vector<std::string>& args) {
    // "-v error" prints only errors, "-nostdin" keeps ffmpeg from reading the terminal, and "-y"
    // overwrites the output without asking.
    std::vector<std::string> all = {"-v", "error", "-nostdin", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    return Run("ffmpeg", all).exitCode == 0;
}

bool MakeSine(const std::string& path, double hz, double seconds) {
    // std::to_string writes six decimals, e.g. 440 becomes "440.000000", which ffmpeg's lavfi sine
    // source accepts; "-ac 2" makes it stereo.
    return Ffmpeg({"-f", "lavfi", "-i",
                   "sine=frequency=" + std::to_string(hz) +
                       ":sample_rate=44100:duration=" + std::to_string(seconds),
                   "-ac", "2", path});
}

std::vector<std::int16_t> ReadWavSamples(const std::string& path) {
    const Bytes bytes = ReadBytes(path);
    // Walk the chunks to "data"; our files and ffmpeg's both have simple layouts.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        // The chunk length is little-endian, and the top byte is widened before the 24-bit shift
        // so that it cannot overflow int.
        const std::uint32_t length = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) |
                                     (static_cast<std::uint32_t>(bytes[at + 7]) << 24);
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4, "data")) {
            // The end is clamped to the file size so a truncated data chunk is still read; an odd
            // last byte is dropped by the division by 2.
            const std::size_t end = std::min<std::size_t>(bytes.size(), at + 8 + length);
            std::vector<std::int16_t> samples((end - at - 8) / 2);
            // The bytes are copied as they are, so the samples come out right on a little-endian
            // host.
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        // Chunks are padded to an even length, so an odd length skips one more byte.
        at += 8 + length + (length & 1);
    }
    // No data chunk found: no samples.
    return {};
}

double ToneFrequency(const std::vector<std::int16_t>& samples, int channel, double from,
                     double to) {
    // Seconds become frame indices at 44100 frames a second; last is clamped to the frame count,
    // half the interleaved sample count.
    const auto first = static_cast<std::size_t>(from * 44100);
    const auto last = std::min(static_cast<std::size_t>(to * 44100), samples.size() / 2);
    int crossings = 0;
    double firstCrossing = -1, lastCrossing = -1;
    // Starting at first + 1 gives each step a previous frame; the channel's sample in frame i is
    // at 2 * i + channel.
    for (std::size_t i = first + 1; i < last; ++i) {
        const int a = samples[2 * (i - 1) + static_cast<std::size_t>(channel)];
        const int b = samples[2 * i + static_cast<std::size_t>(channel)];
        if (a < 0 && b >= 0) {
            // Where the rising edge crosses zero, between the two samples.
            const double at =
                static_cast<double>(i - 1) + static_cast<double>(-a) / static_cast<double>(b - a);
            if (firstCrossing < 0) {
                firstCrossing = at;
            }
            lastCrossing = at;
            ++crossings;
        }
    }
    // With fewer than two rising crossings no period can be measured, so 0 is returned.
    if (crossings < 2) {
        return 0;
    }
    // Between the first and last crossing lie crossings - 1 periods; e.g. crossings at 10, 110 and
    // 210 give 2 * 44100 / 200 = 441 Hz.
    return (crossings - 1) * 44100.0 / (lastCrossing - firstCrossing);
}

}  // namespace testing_support

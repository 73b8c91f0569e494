#include "player/engine/TrackLoader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "cdg/FileKind.h"
#include "cdg/TrackGeometry.h"
#include "platform/zip/ZipArchive.h"
#include "player/engine/TrackPaths.h"

namespace engine {
namespace {

constexpr double AudioBytesPerSecond = 176400.0;

std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

void PutLe(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MaxTrackFileBytes) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // a file that shrank meanwhile
    return bytes;
}

std::vector<std::uint8_t> MakeWavImage(std::uint64_t audioBytes) {
    std::vector<std::uint8_t> image(WavImageHeaderBytes + audioBytes, 0);
    std::uint8_t* h = image.data();
    std::memcpy(h, "RIFF", 4);
    PutLe(h + 4, audioBytes + 38, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe(h + 16, 18, 4);  // an 18-byte format block: the last two bytes say "no extra"
    PutLe(h + 20, 1, 2);
    PutLe(h + 22, 2, 2);
    PutLe(h + 24, 44100, 4);
    PutLe(h + 28, 176400, 4);
    PutLe(h + 32, 4, 2);
    PutLe(h + 34, 16, 2);
    PutLe(h + 36, 0, 2);
    std::memcpy(h + 38, "data", 4);
    PutLe(h + 42, audioBytes, 4);
    return image;
}

TrackLoader::TrackLoader(audio::AudioPlayer& player, TrackMedia& media, bool& speedHold)
    : player_(player), media_(media), speedHold_(speedHold) {}

std::string TrackLoader::AddMedia(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    if (FileKind(path) != "FILE") {
        return "File not found: " + path;
    }
    if (!IsKaraokeFile(path) && !IsAudioFile(path)) {
        return "Invalid file format";
    }
    const std::string kind = cdg::GetExtension(path);
    if (kind == "cdg") {
        AddCDGFile(path, true);
    } else if (kind == "bin") {
        AddBINFile(path);
    } else if (kind == "zip") {
        AddZipFile(path);
    } else {
        AddAudioFile(path, true);
    }
    Balance();
    return {};
}

void TrackLoader::Balance() {
    int start = 0;
    for (MediaSegment& segment : media_.segments) {
        segment.startMs = start;
        start += segment.lengthMs;
    }
    media_.totalMs = start;
    const std::int64_t audioPacks = RoundHalfEven(media_.totalMs / 10.0 * 3.0);
    const std::int64_t packs = media_.PackCount();
    const std::int64_t difference = std::llabs(packs - audioPacks);
    if (audioPacks < packs) {
        // Graphics longer than the audio: the rest plays against silence.
        AddSilence(static_cast<int>(RoundHalfEven(static_cast<double>(difference) / 3.0 * 10.0)));
        media_.segments.back().startMs = media_.totalMs;
        media_.totalMs += media_.segments.back().lengthMs;
    } else if (packs < audioPacks) {
        // Audio longer than the graphics: the rest shows an unchanged screen.
        media_.packs.resize(static_cast<std::size_t>(audioPacks), cdg::EmptyPack);
    }
}

void TrackLoader::AppendPacks(const std::vector<std::uint8_t>& bytes) {
    const std::size_t count = bytes.size() / cdg::PackBytes;  // a trailing part pack is ignored
    media_.packs.reserve(media_.packs.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        cdg::Pack pack;
        std::memcpy(pack.data(), bytes.data() + i * cdg::PackBytes, cdg::PackBytes);
        media_.packs.push_back(pack);
    }
}

void TrackLoader::AppendDataSegment(std::vector<std::uint8_t> bytes, int lengthMs) {
    MediaSegment segment;
    segment.kind = DataSegment;
    segment.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    segment.lengthMs = lengthMs;
    media_.segments.push_back(std::move(segment));
}

void TrackLoader::AddCDGFile(const std::string& path, bool findAudio) {
    if (FileKind(path) == "FILE") {
        AppendPacks(ReadWholeFile(path));
    }
    if (findAudio) {
        const std::string audio = FindCompanion(cdg::StripExtension(path), AudioExtensions);
        if (!audio.empty()) {
            AddAudioFile(audio, false);
        }
    }
}

void TrackLoader::AddAudioFile(const std::string& path, bool findGraphics) {
    const int length = player_.FileDuration(path);
    if (length > 0) {
        MediaSegment segment;
        segment.kind = FileSegment;
        segment.path = path;
        segment.lengthMs = length;
        media_.segments.push_back(std::move(segment));
    }
    if (findGraphics) {
        const std::string_view cdgExtension[] = {"cdg"};
        const std::string graphics = FindCompanion(cdg::StripExtension(path), cdgExtension);
        AddCDGFile(graphics.empty() ? cdg::StripExtension(path) + ".cdg" : graphics, false);
    }
}

void TrackLoader::AddBINFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (bytes.empty()) {
        return;
    }
    const double sectors = static_cast<double>(bytes.size()) / cdg::SectorBytes;
    const auto audioBytes =
        static_cast<std::uint64_t>(RoundHalfEven(sectors * cdg::SectorAudioBytes));
    std::vector<std::uint8_t> image = MakeWavImage(audioBytes);
    const std::size_t firstPack = media_.packs.size();
    media_.packs.resize(firstPack + static_cast<std::size_t>(RoundHalfEven(4 * sectors)),
                        cdg::EmptyPack);
    const auto whole = static_cast<std::size_t>(bytes.size() / cdg::SectorBytes);
    for (std::size_t i = 0; i < whole; ++i) {
        const std::uint8_t* sector = bytes.data() + i * cdg::SectorBytes;
        std::memcpy(image.data() + WavImageHeaderBytes + i * cdg::SectorAudioBytes, sector,
                    cdg::SectorAudioBytes);
        for (std::size_t k = 0; k < 4; ++k) {
            std::memcpy(media_.packs[firstPack + 4 * i + k].data(),
                        sector + cdg::SectorAudioBytes + k * cdg::PackBytes, cdg::PackBytes);
        }
    }
    AppendDataSegment(std::move(image),
                      static_cast<int>(RoundHalfEven(sectors / cdg::SectorsPerSecond * 1000.0)));
}

void TrackLoader::AddSilence(int milliseconds) {
    const auto audioBytes =
        static_cast<std::uint64_t>(RoundHalfEven(milliseconds / 1000.0 * AudioBytesPerSecond));
    AppendDataSegment(MakeWavImage(audioBytes), milliseconds);
}

void TrackLoader::AddZipFile(const std::string& path) {
    const std::optional<archive::ZipArchive> zipFile = archive::ZipArchive::Open(path);
    if (!zipFile) {
        return;
    }
    bool cdgTaken = false;
    bool audioTaken = false;
    // Only the first .cdg and the first audio member, in archive order, are taken; a
    // member that cannot be read still counts as taken.
    for (const archive::ZipMember& member : zipFile->Members()) {
        const std::string extension = cdg::GetExtension(member.name);
        const bool isCdg = extension == "cdg";
        if (member.isFolder || (!isCdg && !IsAudioFile(member.name))) {
            continue;
        }
        bool& taken = isCdg ? cdgTaken : audioTaken;
        if (taken) {
            continue;
        }
        taken = true;
        std::optional<std::vector<std::uint8_t>> bytes = zipFile->Read(member, MaxTrackFileBytes);
        if (!bytes) {
            continue;
        }
        if (isCdg) {
            AppendPacks(*bytes);
            continue;
        }
        // Measured at normal speed, with the tick kept off the speed meanwhile.
        speedHold_ = true;
        const double speed = player_.Speed();
        player_.SetSpeed(0);
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        int length = 0;
        if (player_.LoadMemory(shared)) {
            length = player_.LoadedDuration();
            player_.Close();
        }
        if (length > 0) {
            MediaSegment segment;
            segment.kind = DataSegment;
            segment.data = std::move(shared);
            segment.lengthMs = length;
            media_.segments.push_back(std::move(segment));
        }
        player_.SetSpeed(speed);
        speedHold_ = false;
    }
}

}  // namespace engine

#include "player/engine/TrackLoader.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"
#include "platform/zip/ZipArchive.h"
#include "player/engine/TrackImages.h"
#include "player/engine/TrackPaths.h"

namespace engine {
namespace {

constexpr double AudioBytesPerSecond = 176400.0;

std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::shared_ptr<const cdg::BinaryFile> OpenShared(const std::string& path) {
    return std::make_shared<const cdg::BinaryFile>(cdg::BinaryFile::OpenRead(path));
}

}  // namespace

TrackLoader::TrackLoader(audio::AudioPlayer& player, TrackMedia& media)
    : player_(player), media_(media) {}

std::string TrackLoader::AddMedia(const std::string& path) {
    notice_.clear();
    if (path.empty()) {
        return {};
    }
    if (FileKind(path) != "FILE") {
        return "File not found: " + path;
    }
    if (!IsKaraokeFile(path) && !IsAudioFile(path)) {
        return InvalidFormatMessage(path);
    }
    try {
        // A FIFO, a device or a file this user may not read is refused here, at once.
        cdg::CheckInputFile(path);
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
    } catch (const cdg::FileError& error) {
        media_.Clear();
        notice_.clear();
        const std::string what = error.what();
        return what.starts_with(path) ? what : path + ": " + what;
    } catch (const cdg::Refused& refused) {
        media_.Clear();
        notice_.clear();
        return refused.what();
    }
    if (media_.packs.Empty() && media_.segments.empty()) {
        return InvalidFormatMessage(path);  // nothing in it could be played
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
        media_.packs.AppendEmpty(difference);
    }
}

void TrackLoader::AddCDGFile(const std::string& path, bool findAudio) {
    if (cdg::IsExistingFile(path)) {
        media_.packs.Append(std::make_shared<FilePacks>(OpenShared(path), FilePacks::Kind::Cdg));
    }
    if (findAudio) {
        const std::string audio = FindCompanion(cdg::StripExtension(path), AudioExtensions);
        const std::size_t before = media_.segments.size();
        if (!audio.empty()) {
            AddAudioFile(audio, false);
        }
        if (media_.segments.size() == before) {
            notice_ = audio.empty()
                          ? "No audio file beside this track: it plays in silence"
                          : "Cannot play " + FileName(audio) + ": the track plays in silence";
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
        if (!graphics.empty()) {
            // The graphics beside an audio file are a companion: if they cannot be read,
            // the sound still plays, with a blank screen.
            try {
                AddCDGFile(graphics, false);
            } catch (const cdg::FileError&) {
            }
        }
        if (length <= 0 && !media_.packs.Empty()) {
            notice_ = "Cannot play " + FileName(path) + ": the track plays in silence";
        }
    }
}

void TrackLoader::AddBINFile(const std::string& path) {
    const std::shared_ptr<const cdg::BinaryFile> file = OpenShared(path);
    const std::uint64_t size = file->Size();
    if (size == 0) {
        return;
    }
    const double sectors = static_cast<double>(size) / cdg::SectorBytes;
    auto packs = std::make_shared<FilePacks>(file, FilePacks::Kind::Bin);
    // A part sector at the end still counts its share of packs, empty, and of silence.
    const std::int64_t partPacks = RoundHalfEven(4 * sectors) - packs->Count();
    media_.packs.Append(std::move(packs));
    media_.packs.AppendEmpty(partPacks);
    const auto audioBytes =
        static_cast<std::uint64_t>(RoundHalfEven(sectors * cdg::SectorAudioBytes));
    MediaSegment segment;
    segment.kind = DataSegment;
    segment.data = std::make_shared<const BinAudioImage>(file, audioBytes);
    segment.lengthMs = static_cast<int>(RoundHalfEven(sectors / cdg::SectorsPerSecond * 1000.0));
    media_.segments.push_back(std::move(segment));
}

void TrackLoader::AddSilence(int milliseconds) {
    MediaSegment segment;
    segment.kind = DataSegment;
    segment.data = std::make_shared<const SilenceImage>(
        static_cast<std::uint64_t>(RoundHalfEven(milliseconds / 1000.0 * AudioBytesPerSecond)));
    segment.lengthMs = milliseconds;
    media_.segments.push_back(std::move(segment));
}

void TrackLoader::AddZipFile(const std::string& path) {
    std::string reason;
    const std::optional<archive::ZipArchive> zipFile = archive::ZipArchive::Open(path, &reason);
    if (!zipFile) {
        throw cdg::Refused(path + ": " + reason);
    }
    bool cdgTaken = false;
    bool audioTaken = false;
    std::string unplayable;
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
            unplayable = isCdg ? unplayable : FileName(member.name);
            continue;
        }
        if (isCdg) {
            media_.packs.Append(std::make_shared<MemoryPacks>(std::move(*bytes)));
            continue;
        }
        // Measured on its own: whatever the component plays meanwhile plays on.
        auto image = std::make_shared<const audio::MemorySound>(std::move(*bytes), member.name);
        const int length = player_.MemoryDuration(image);
        if (length > 0) {
            MediaSegment segment;
            segment.kind = DataSegment;
            segment.data = std::move(image);
            segment.lengthMs = length;
            media_.segments.push_back(std::move(segment));
        } else {
            unplayable = FileName(member.name);
        }
    }
    if (!media_.packs.Empty() && media_.segments.empty()) {
        notice_ = unplayable.empty() ? "No audio in this archive: the track plays in silence"
                                     : "Cannot play " + unplayable + ": the track plays in silence";
    }
}

}  // namespace engine

#include "player/engine/TrackLoader.h"

#include <cmath>
#include <cstdio>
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
static_assert(MaxTrackMs == cdg::MaxTrackPacks * 10 / 3 && MaxTrackMs == audio::MaxSoundMs);

std::int64_t RoundHalfEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::shared_ptr<const cdg::BinaryFile> OpenShared(const std::string& path) {
    return std::make_shared<const cdg::BinaryFile>(cdg::BinaryFile::OpenRead(path));
}

std::uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

const std::string NoSoundText =
    " no sound in its first " + std::to_string(audio::MaxBytesWithoutSound >> 20) + " MB";

// Graphics of `packs` packs, from `what` ("/x/a.cdg: the track", "/x/a.zip: a.cdg"), before
// any of them is read: refused with their length when they last longer than a day.
void CheckTrackLength(const std::string& what, std::int64_t packs) {
    if (packs <= cdg::MaxTrackPacks) {
        return;
    }
    const std::int64_t seconds = packs / cdg::PacksPerSecond;
    char length[64];
    std::snprintf(length, sizeof length, "%lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    throw cdg::Refused(what + " lasts " + length + ", longer than 24 hours");
}

// A member the loader takes, whole: one that is damaged refuses the archive, naming both.
std::vector<std::uint8_t> TakeMember(const std::string& zipPath, const archive::ZipArchive& zip,
                                     const archive::ZipMember& member) {
    std::string reason;
    std::optional<std::vector<std::uint8_t>> bytes = zip.Read(member, member.size, &reason);
    if (!bytes) {
        throw cdg::Refused(zipPath + ": " + member.name + " is damaged (" + reason + ")");
    }
    return std::move(*bytes);
}

}  // namespace

TrackLoader::TrackLoader(audio::AudioPlayer& player, TrackMedia& media)
    : player_(player), media_(media) {}

std::string TrackLoader::AddMedia(const std::string& path) {
    notice_.clear();
    ownPacks_ = 0;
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
        const std::string kind = TrackKind(path);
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
        // A graphics file that was read whole is a track, even one too short to hold a
        // pack and without audio: it opens empty. Anything else with nothing to play in it
        // (a damaged archive, a sound that cannot be measured) is refused.
        if (cdg::GetExtension(path) != "cdg") {
            return InvalidFormatMessage(path);
        }
    }
    ownPacks_ = media_.PackCount();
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
    std::int64_t packs = 0;
    if (cdg::IsExistingFile(path)) {
        const std::shared_ptr<const cdg::BinaryFile> file = OpenShared(path);
        packs = static_cast<std::int64_t>(file->Size() / cdg::PackBytes);
        CheckTrackLength(path + ": the track", packs);
        media_.packs.Append(std::make_shared<FilePacks>(file, FilePacks::Kind::Cdg));
    }
    if (findAudio) {
        const std::string audio = FindCompanion(cdg::StripExtension(path), AudioExtensions);
        const std::size_t before = media_.segments.size();
        if (!audio.empty()) {
            AddAudioFile(audio, false);
        }
        if (media_.segments.size() == before && !audio.empty()) {
            notice_ = "Cannot play " + FileName(audio) + ": the track plays in silence";
        } else if (media_.segments.size() == before) {
            notice_ = media_.packs.Empty() ? "This track holds no graphics and no audio"
                                           : "No audio file beside this track: it plays in silence";
        } else if (packs == 0) {
            notice_ = FileName(path) + " holds no graphics: the screen stays blank";
        }
    }
}

int TrackLoader::MeasureFile(const std::string& path) {
    const int length = player_.FileDuration(path);
    if (length > MaxTrackMs) {
        throw cdg::Refused(path + ": the sound lasts longer than 24 hours");
    }
    // A small file that is no sound plays as silence; a large one is given up on after its
    // first bytes, and says so.
    if (length <= 0 && SizeOf(path) > audio::MaxBytesWithoutSound) {
        throw cdg::Refused(path + ":" + NoSoundText);
    }
    return length;
}

void TrackLoader::AddAudioFile(const std::string& path, bool findGraphics) {
    const int length = MeasureFile(path);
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
        std::string unreadable;
        if (!graphics.empty()) {
            // The graphics beside an audio file are a companion: if they cannot be read,
            // the sound still plays, with a blank screen.
            try {
                AddCDGFile(graphics, false);
            } catch (const cdg::FileError& error) {
                unreadable = error.what();
            }
        }
        if (length <= 0 && !media_.packs.Empty()) {
            notice_ = "Cannot play " + FileName(path) + ": the track plays in silence";
        } else if (length > 0 && media_.packs.Empty()) {
            notice_ = graphics.empty() ? "No graphics beside this track: the screen stays blank"
                      : !unreadable.empty()
                          ? "Cannot read " + FileName(graphics) + " (" + unreadable +
                                "): the screen stays blank"
                          : FileName(graphics) + " holds no graphics: the screen stays blank";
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
    CheckTrackLength(path + ": the track", RoundHalfEven(4 * sectors));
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
    const archive::ZipMember* cdgTaken = nullptr;
    bool audioTaken = false;
    std::string unplayable;
    // Only the first .cdg and the first audio member, in archive order, are taken. Each
    // length is checked before the member is read, and a damaged member refuses the archive.
    for (const archive::ZipMember& member : zipFile->Members()) {
        const std::string extension = cdg::GetExtension(member.name);
        const bool isCdg = extension == "cdg";
        if (member.isFolder || (!isCdg && !IsAudioFile(member.name)) ||
            (isCdg ? cdgTaken != nullptr : audioTaken)) {
            continue;
        }
        if (isCdg) {
            cdgTaken = &member;
            CheckTrackLength(path + ": " + member.name + " (" + std::to_string(member.size) +
                                 " bytes, as the archive states)",
                             static_cast<std::int64_t>(member.size / cdg::PackBytes));
            media_.packs.Append(std::make_shared<MemoryPacks>(TakeMember(path, *zipFile, member)));
        } else {
            audioTaken = true;
            AddZipSound(path, *zipFile, member, unplayable);
        }
    }
    if (!media_.packs.Empty() && media_.segments.empty()) {
        notice_ = unplayable.empty() ? "No audio in this archive: the track plays in silence"
                                     : "Cannot play " + unplayable + ": the track plays in silence";
    } else if (media_.packs.Empty() && !media_.segments.empty()) {
        notice_ = cdgTaken == nullptr
                      ? "No graphics in this archive: the screen stays blank"
                      : FileName(cdgTaken->name) + " holds no graphics: the screen stays blank";
    }
}

void TrackLoader::AddZipSound(const std::string& zipPath, const archive::ZipArchive& zipFile,
                              const archive::ZipMember& member, std::string& unplayable) {
    const std::string what = zipPath + ": " + member.name;
    // Held in memory while it plays: its size is bounded before anything is read.
    if (member.size > MaxTrackFileBytes) {
        throw cdg::Refused(what + " (" + std::to_string(member.size) +
                           " bytes, as the archive states) is larger than a sound in an "
                           "archive may be (1 GiB)");
    }
    // A large member's start tells whether it is sound at all before the rest is taken out.
    if (member.size > audio::MaxBytesWithoutSound) {
        std::string reason;
        std::optional<std::vector<std::uint8_t>> start =
            zipFile.ReadStart(member, audio::MaxBytesWithoutSound, &reason);
        if (!start) {
            throw cdg::Refused(what + " is damaged (" + reason + ")");
        }
        const auto image =
            std::make_shared<const audio::MemorySound>(std::move(*start), member.name);
        if (player_.ProbeStart(image) == audio::AudioPlayer::Start::NoSound) {
            throw cdg::Refused(what + " has" + NoSoundText);
        }
    }
    // Measured on its own: whatever the component plays meanwhile plays on.
    auto image = std::make_shared<const audio::MemorySound>(TakeMember(zipPath, zipFile, member),
                                                            member.name);
    const int length = player_.MemoryDuration(image);
    if (length > MaxTrackMs) {
        throw cdg::Refused(what + " lasts longer than 24 hours");
    }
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

}  // namespace engine

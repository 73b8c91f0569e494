/*
 * Decides what each file of a folder is. PlanFolder compares a listing with what the library
 * knows: unchanged files are left alone, and new or changed zips and .bin images go to toClassify
 * for ClassifyFile (ClassifyZip or ClassifyBin). The loose .cdg and audio files are paired again
 * as one set by PairLooseFiles whenever any one of them changed, appeared or went, because whether
 * a file is paired depends on the others. Every refusal is a FileRecord carrying its reason;
 * NameTrack fills a track's names from the root's pattern.
 */
#include "library/Classifier.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Pack.h"
#include "cdg/TrackGeometry.h"
#include "library/Folding.h"
#include "library/ZipDirectory.h"
#include "player/engine/TrackPaths.h"

namespace library {
namespace {

// At 300 packs per second: 900 packs gives 900 * 10 / 3 = 3000 ms.
std::int64_t PacksToMs(std::uint64_t packs) {
    return static_cast<std::int64_t>(packs * 10 / 3);
}

// The file name of a member or path, without folders.
std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Stem(std::string_view name) {
    return cdg::StripExtension(BaseName(name));
}

// Checks read access with effective ids, relative to the open folder descriptor.
bool Readable(int folder, const std::string& name) {
    return ::faccessat(folder, name.c_str(), R_OK, AT_EACCESS) == 0;
}

// A zip as the listing saw it, read by position: opened without waiting (a FIFO put in its
// place meanwhile is not waited on) and without asking its size again.
class ListedBytes final : public cdg::ByteSource {
public:
    // O_NONBLOCK keeps the open from blocking on a FIFO. The size comes from the listing and is
    // not read again.
    ListedBytes(const std::string& path, std::uint64_t size)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), size_(size) {
        if (fd_ < 0) {
            throw cdg::FileError(std::strerror(errno), errno, path);
        }
    }
    ListedBytes(const ListedBytes&) = delete;
    ListedBytes& operator=(const ListedBytes&) = delete;
    ~ListedBytes() override { ::close(fd_); }

    std::uint64_t Size() const override { return size_; }
    // Repeats pread until the span is full, retrying when a signal interrupts. At end of file it
    // returns the shorter count, and it throws on any other error.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                throw cdg::FileError(std::strerror(errno), errno);
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int fd_;
    std::uint64_t size_;
};

// A refused record carries the listing's size and time, so an unchanged refused file compares the
// same on the next scan.
FileRecord Refused(const ListedFile& file, std::string reason) {
    FileRecord record;
    record.name = file.name;
    record.size = file.size;
    record.mtimeNs = file.mtimeNs;
    record.fileClass = FileClass::Refused;
    record.reason = std::move(reason);
    return record;
}

// Why a member the player must read cannot be read, or empty.
std::string MemberProblem(const ZipEntry& entry) {
    if (entry.Encrypted() || entry.method == 99) {
        return "encrypted member " + entry.name;
    }
    // libzip's check returns 0 for a method it cannot decompress.
    if (zip_compression_method_supported(entry.method, 0) == 0) {
        return "member " + entry.name + " compressed with " + MethodName(entry.method) +
               ": repack the zip";
    }
    return {};
}

// Joins the non-empty problems with "; ".
void AddProblem(std::string& reasons, const std::string& problem) {
    if (!problem.empty()) {
        reasons += reasons.empty() ? problem : "; " + problem;
    }
}

// Only whole sectors count; a file shorter than one sector is refused. Each sector gives 4 packs
// of graphics, and the length comes from the sector count.
FileRecord ClassifyBin(const ListedFile& file, const NamePattern& pattern) {
    const std::uint64_t sectors = file.size / cdg::SectorBytes;
    if (sectors == 0) {
        return Refused(file, ".bin shorter than one sector");
    }
    FileRecord record;
    record.name = file.name;
    record.size = file.size;
    record.mtimeNs = file.mtimeNs;
    record.fileClass = FileClass::Track;
    TrackRecord track;
    track.kind = TrackKind::Bin;
    track.lengthMs = static_cast<std::int64_t>(sectors * 1000 / cdg::SectorsPerSecond);
    track.cdgBytes = sectors * 4 * cdg::PackBytes;
    NameTrack(pattern, Stem(file.name), {}, track);
    record.tracks.push_back(std::move(track));
    return record;
}

// Loose .cdg files with their audio, by the loader's companion rule; audio files that
// belong to a .cdg of the same name are its companions, the others are refused.
std::vector<FileRecord> PairLooseFiles(const std::string& path,
                                       const std::vector<const ListedFile*>& loose,
                                       const NamePattern& pattern) {
    std::vector<FileRecord> records;
    // If the folder cannot be opened, the readability check is skipped and every file is
    // classified.
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    engine::FolderNames audioNames;
    std::map<std::string, const ListedFile*, std::less<>> byName;
    std::vector<const ListedFile*> cdgs;
    for (const ListedFile* file : loose) {
        if (folder >= 0 && !Readable(folder, file->name)) {
            // errno still holds the failure of faccessat.
            records.push_back(Refused(*file, std::string("unreadable: ") + std::strerror(errno)));
            continue;
        }
        if (cdg::GetExtension(file->name) == "cdg") {
            cdgs.push_back(file);
        } else {
            audioNames.Add(file->name);
            // byName is ordered by name, so the audio records at the end come out in name order.
            byName[file->name] = file;
        }
    }
    if (folder >= 0) {
        ::close(folder);
    }
    // Every audio whose name matches a .cdg's stem with an audio extension is marked, even when
    // that .cdg is refused below, so it is not also refused as audio without a .cdg.
    std::map<std::string, bool, std::less<>> companion;  // audio name: belongs to a .cdg
    for (const ListedFile* cdgFile : cdgs) {
        const std::string stem = cdg::StripExtension(cdgFile->name);
        for (const std::string_view extension : engine::AudioExtensions) {
            for (const std::string_view name :
                 audioNames.Matches(stem + "." + std::string(extension))) {
                companion[std::string(name)] = true;
            }
        }
        if (cdgFile->size < cdg::PackBytes) {
            records.push_back(Refused(*cdgFile, "empty .cdg"));
            continue;
        }
        const std::string audio = engine::ChooseCompanion(stem, audioNames, engine::AudioExtensions,
                                                          [](std::string_view) { return true; });
        if (audio.empty()) {
            records.push_back(Refused(*cdgFile, ".cdg without audio"));
            continue;
        }
        FileRecord record;
        record.name = cdgFile->name;
        record.size = cdgFile->size;
        record.mtimeNs = cdgFile->mtimeNs;
        record.fileClass = FileClass::Track;
        TrackRecord track;
        track.kind = TrackKind::Pair;
        track.audio = audio;
        // A trailing partial pack is dropped from both the byte count and the length.
        track.cdgBytes = cdgFile->size / cdg::PackBytes * cdg::PackBytes;
        track.lengthMs = PacksToMs(cdgFile->size / cdg::PackBytes);
        NameTrack(pattern, stem, {}, track);
        record.tracks.push_back(std::move(track));
        records.push_back(std::move(record));
    }
    // Each audio becomes a companion record with no reason, or is refused.
    for (const auto& [name, file] : byName) {
        if (companion.count(name) != 0) {
            FileRecord record = Refused(*file, {});
            record.fileClass = FileClass::Companion;
            records.push_back(std::move(record));
        } else {
            records.push_back(Refused(*file, "audio without .cdg"));
        }
    }
    return records;
}

// A file counts as unchanged when its size and time of change both match; the contents are not
// compared.
bool SameFile(const ListedFile& listed, const KnownFile& known) {
    return listed.size == known.size && listed.mtimeNs == known.mtimeNs;
}

// Loose files are the ones handled by PairLooseFiles rather than ClassifyFile.
bool IsLoose(std::string_view name) {
    const std::string kind = cdg::GetExtension(name);
    return kind == "cdg" || engine::IsAudioFile(name);
}

}  // namespace

std::string MemberStem(std::string_view member) {
    return Stem(member);
}

// Clears every name field first, so a reused track never keeps old values. The fallback is tried
// only when `stem` does not fit and the fallback is non-empty and different. track.name records
// the stem that fitted.
void NameTrack(const NamePattern& pattern, const std::string& stem, const std::string& fallbackStem,
               TrackRecord& track) {
    std::optional<TrackName> name = pattern.Apply(stem);
    track.name = stem;
    track.disc.clear();
    track.trackNumber = 0;
    track.artist.clear();
    track.title.clear();
    if (!name && !fallbackStem.empty() && fallbackStem != stem) {
        name = pattern.Apply(fallbackStem);
        if (name) {
            track.name = fallbackStem;
        }
    }
    track.parsed = name.has_value();
    if (!name) {
        // With no match, the title comes from the cleaned stem and the artist stays empty.
        track.title = CleanName(stem);
    } else {
        track.disc = name->disc;
        track.trackNumber = name->track;
        track.artist = name->artist;
        track.title = name->title;
    }
    // The fold keys are built from the final artist, title and disc.
    track.folded = true;
    track.artistKey = NameKey(track.artist);
    track.titleKey = NameKey(track.title);
    track.discWords = JoinWithArticleLast(FoldWords(track.disc));
}

FileRecord ClassifyZip(const std::string& path, const ListedFile& file,
                       const NamePattern& pattern) {
    ZipDirectory directory;
    try {
        // The file is held open only within the try, while the central directory is read.
        const ListedBytes zip(path, file.size);
        directory = ReadZipDirectory(zip);
    } catch (const cdg::FileError& error) {
        return Refused(file, std::string("unreadable: ") + error.what());
    }
    if (!directory.problem.empty()) {
        return Refused(file, directory.problem);
    }
    std::vector<const ZipEntry*> cdgs;
    std::vector<const ZipEntry*> audios;
    engine::FolderNames audioNames;
    for (const ZipEntry& entry : directory.entries) {
        // macOS keeps a shadow of each file ("__MACOSX/._song.cdg") that is no track.
        if (entry.IsFolder() || entry.name.starts_with("__MACOSX/") ||
            BaseName(entry.name).starts_with("._")) {
            continue;
        }
        // The extension is taken from the member's base name, so a dot in a folder name does not
        // count.
        if (cdg::GetExtension(BaseName(entry.name)) == "cdg") {
            cdgs.push_back(&entry);
        } else if (engine::IsAudioFile(BaseName(entry.name))) {
            audios.push_back(&entry);
            audioNames.Add(entry.name);
        }
    }
    if (cdgs.empty()) {
        return Refused(file, "zip without a .cdg");
    }
    FileRecord record;
    record.name = file.name;
    record.size = file.size;
    record.mtimeNs = file.mtimeNs;
    const std::string zipStem = cdg::StripExtension(file.name);
    for (const ZipEntry* cdgEntry : cdgs) {
        // The audio of the same name; in a zip of one .cdg, the first audio member, as the
        // player takes it.
        std::string audioName =
            engine::ChooseCompanion(cdg::StripExtension(cdgEntry->name), audioNames,
                                    engine::AudioExtensions, [](std::string_view) { return true; });
        // A zip with one .cdg and no audio of the same name falls back to its first audio member.
        if (audioName.empty() && cdgs.size() == 1 && !audios.empty()) {
            audioName = audios.front()->name;
        }
        const auto audio = std::find_if(audios.begin(), audios.end(),
                                        [&](const ZipEntry* e) { return e->name == audioName; });
        // Problems are checked in order: the .cdg member, then its audio member, then missing
        // audio, then an empty .cdg. Only the first one found is kept for each .cdg.
        std::string problem = MemberProblem(*cdgEntry);
        if (problem.empty() && audio != audios.end()) {
            problem = MemberProblem(**audio);
        }
        if (problem.empty() && audio == audios.end()) {
            problem = cdgs.size() == 1 ? "zip without audio" : "no audio for " + cdgEntry->name;
        }
        if (problem.empty() && cdgEntry->size < cdg::PackBytes) {
            problem = "empty .cdg member " + cdgEntry->name;
        }
        if (!problem.empty()) {
            // A refused .cdg's problem is added to the zip's reason even when other .cdg members
            // still make tracks.
            AddProblem(record.reason, problem);
            continue;
        }
        TrackRecord track;
        track.kind = TrackKind::Zip;
        track.member = cdgEntry->name;
        track.audio = audioName;
        track.cdgBytes = cdgEntry->size / cdg::PackBytes * cdg::PackBytes;
        track.lengthMs = PacksToMs(cdgEntry->size / cdg::PackBytes);
        // Whole packs only count, so the checksum stands for the packs when the member is
        // a whole number of them (nearly always); a ragged member is told by its size.
        track.crc = cdgEntry->crc;
        if (cdgs.size() == 1) {
            // A lone track is named from the zip's name first, and from its member if that does
            // not fit.
            NameTrack(pattern, zipStem, MemberStem(cdgEntry->name), track);
        } else {
            NameTrack(pattern, MemberStem(cdgEntry->name), {}, track);
        }
        record.tracks.push_back(std::move(track));
    }
    // The zip is refused only when no .cdg gave a track; the reason then holds every problem.
    record.fileClass = record.tracks.empty() ? FileClass::Refused : FileClass::Track;
    return record;
}

// Any file that is not a zip is taken to be a .bin image. A .bin that cannot be read is refused
// with the error text.
FileRecord ClassifyFile(const std::string& folder, const ListedFile& file,
                        const NamePattern& pattern) {
    const std::string path = folder + "/" + file.name;
    if (cdg::GetExtension(file.name) == "zip") {
        return ClassifyZip(path, file, pattern);
    }
    if (::access(path.c_str(), R_OK) != 0) {
        return Refused(file, std::string("unreadable: ") + std::strerror(errno));
    }
    return ClassifyBin(file, pattern);
}

// `known` is null for a folder the library has never seen.
FolderPlan PlanFolder(std::int64_t rootId, const std::string& path, const FolderListing& listing,
                      const KnownFolder* known, const NamePattern& pattern) {
    FolderPlan plan;
    FolderUpdate& update = plan.update;
    update.rootId = rootId;
    update.path = path;
    update.newFolder = known == nullptr;
    static const KnownFolder Nothing;
    const KnownFolder& before = known != nullptr ? *known : Nothing;
    // Binary search, which needs before.files sorted by name.
    const auto find = [&before](std::string_view name) -> const KnownFile* {
        const auto at = std::lower_bound(
            before.files.begin(), before.files.end(), name,
            [](const KnownFile& file, std::string_view wanted) { return file.name < wanted; });
        return at != before.files.end() && at->name == name ? &*at : nullptr;
    };
    if (!listing.listed) {
        // Nothing known of it is removed: it may only be out of reach for now.
        update.problem = listing.problem;
        // The plan changes only when the folder is new or its problem text differs from the stored
        // one.
        plan.changed = known == nullptr || before.problem != listing.problem;
        return plan;
    }
    // A folder that was unlisted last time changes even when none of its files did.
    bool changed = known == nullptr || before.problem.has_value();
    bool looseChanged = false;
    std::vector<const ListedFile*> loose;
    std::map<std::string_view, bool> present;
    for (const ListedFile& file : listing.files) {
        present[file.name] = true;
        const KnownFile* was = find(file.name);
        // A file refused as unreadable is tried again: a change of its permissions leaves
        // its size and time as they were.
        const bool same =
            was != nullptr && SameFile(file, *was) && !was->reason.starts_with("unreadable");
        if (IsLoose(file.name)) {
            loose.push_back(&file);
            looseChanged = looseChanged || !same;
        } else if (!same) {
            plan.toClassify.push_back(file);
        }
    }
    // Entries refused on sight are stored with size and time 0, and are written again only when
    // the reason changed or the stored row holds another size or time.
    for (const RefusedEntry& entry : listing.refused) {
        present[entry.name] = true;
        const KnownFile* was = find(entry.name);
        if (was == nullptr || was->reason != entry.reason || was->size != 0 || was->mtimeNs != 0) {
            update.files.push_back(Refused({entry.name, 0, 0}, entry.reason));
        }
    }
    // Known files missing from both lists are removed. A loose one removed means the rest must be
    // paired again.
    for (const KnownFile& file : before.files) {
        if (present.count(file.name) == 0) {
            update.removedFiles.push_back(file.name);
            looseChanged = looseChanged || IsLoose(file.name);
        }
    }
    if (looseChanged) {
        // The whole loose set is paired again, not just the changed files, because a new or
        // removed audio can change which .cdg has a companion.
        for (FileRecord& record : PairLooseFiles(path, loose, pattern)) {
            update.files.push_back(std::move(record));
        }
    }
    // Known subfolders are stored as full paths and listed ones as bare names, so base names are
    // compared.
    for (const std::string& folder : before.subfolders) {
        const std::string_view name = BaseName(folder);
        if (std::find(listing.subfolders.begin(), listing.subfolders.end(), name) ==
            listing.subfolders.end()) {
            update.removedFolders.push_back(folder);
        }
    }
    plan.changed = changed || !update.files.empty() || !update.removedFiles.empty() ||
                   !update.removedFolders.empty() || !plan.toClassify.empty();
    return plan;
}

}  // namespace library

/*
 * Keeps loudness measures in the library database, one row looked up by path, each stored with a
 * stamp of the file's size and time of change (and, for a .cdg, those of its companion audio).
 * Stamp reads the file as it is now; StoredStamp reads the stamp and result kept in the row
 * through the prepared find_ statement. Find and Unmeasured compare the two, and any difference in
 * any field counts as no measure. The constructor prepares both statements once, which needs db_
 * opened and its schema ready first; the member order db_, find_, save_ gives that order.
 */
#include "host/sound/LoudnessStore.h"

#include <sys/stat.h>

#include <ctime>

#include "cdg/FileKind.h"
#include "library/Library.h"
#include "library/Schema.h"
#include "player/engine/TrackPaths.h"

namespace hostsound {
namespace {

// An empty path, a failed stat or anything but a regular file (a folder, a FIFO) gets size -1 and
// time 0, the stamp's "not there" values, so two absent files stamp alike.
void StatInto(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        size = -1;
        mtimeNs = 0;
        return;
    }
    size = static_cast<std::int64_t>(info.st_size);
    // Seconds and nanoseconds folded into one count: tv_sec 12 with tv_nsec 345 gives 12000000345.
    mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Takes the path by reference so that an empty one is replaced by the default in the caller too.
// The schema is prepared before returning because the statements prepared next name the loudness
// table.
library::Connection Open(std::string& path) {
    if (path.empty()) {
        path = library::DefaultLibraryPath();
    }
    library::Connection db(path, true);
    library::PrepareSchema(db);
    return db;
}

}  // namespace

// libraryPath is taken by value and may be rewritten by Open. The parameter numbers in both
// statements match the column order that StoredStamp and Save rely on.
LoudnessStore::LoudnessStore(std::string libraryPath)
    : db_(Open(libraryPath)),
      find_(db_.Prepare("SELECT size, mtime, audio_path, audio_size, audio_mtime, lufs, "
                        "true_peak, seconds, problem FROM loudness WHERE path = ?1")),
      save_(db_.Prepare("INSERT OR REPLACE INTO loudness(path, size, mtime, audio_path, "
                        "audio_size, audio_mtime, lufs, true_peak, seconds, problem, measured) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")) {}

// Builds the stamp of the file as it is now; Save is given one taken before measuring, so a change
// made while measuring leaves the stored stamp out of date.
LoudnessStore::FileStamp LoudnessStore::Stamp(const std::string& path) const {
    FileStamp stamp;
    stamp.path = path;
    StatInto(path, stamp.size, stamp.mtimeNs);
    // A .cdg plays the audio found beside it, as the loader finds it.
    if (stamp.size >= 0 && engine::TrackKind(path) == "cdg") {
        stamp.audioPath = engine::FindCompanion(cdg::StripExtension(path), engine::AudioExtensions);
        // When no companion is found the empty audio path stats as absent: size -1, time 0.
        StatInto(stamp.audioPath, stamp.audioSize, stamp.audioMtimeNs);
    }
    return stamp;
}

// Reads the stamp kept for `path` and, when `result` is given, the stored result as well. Returns
// nullopt when there is no row.
std::optional<LoudnessStore::FileStamp> LoudnessStore::StoredStamp(const std::string& path,
                                                                   LoudnessResult* result) {
    // The statement is reused across calls, so it is reset before binding, and reset again on both
    // exits so it is left ready for the next call.
    find_.Reset();
    find_.Bind(1, path);
    if (!find_.Step()) {
        find_.Reset();
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.path = path;
    // Columns are read by their position in the SELECT: 0 to 4 are the stamp, 5 to 8 the result.
    stamp.size = find_.Integer(0);
    stamp.mtimeNs = find_.Integer(1);
    stamp.audioPath = find_.Text(2);
    stamp.audioSize = find_.Integer(3);
    stamp.audioMtimeNs = find_.Integer(4);
    if (result != nullptr) {
        result->problem = find_.Text(8);
        // Only a row without problem text yields a loudness. An empty problem is what Save writes
        // when it has a loudness.
        if (result->problem.empty()) {
            Loudness loudness;
            // Save writes NULL here when there was no LUFS value, so loudness.lufs then stays
            // unset.
            if (!find_.IsNull(5)) {
                loudness.lufs = find_.Real(5);
            }
            loudness.truePeakDbtp = find_.Real(6);
            loudness.seconds = find_.Real(7);
            result->loudness = loudness;
        }
    }
    find_.Reset();
    return stamp;
}

// The result is filled from the row before the comparison, but it is returned only when all six
// stamp fields equal those of the file now. A file deleted since then stamps size -1 and never
// matches.
std::optional<LoudnessResult> LoudnessStore::Find(const std::string& path) {
    LoudnessResult result;
    const std::optional<FileStamp> stored = StoredStamp(path, &result);
    if (!stored || *stored != Stamp(path)) {
        return std::nullopt;
    }
    return result;
}

// Writes one row for stamp.path with the result and the current time.
void LoudnessStore::Save(const FileStamp& stamp, const LoudnessResult& result) {
    save_.Reset();
    save_.Bind(1, stamp.path).Bind(2, stamp.size).Bind(3, stamp.mtimeNs);
    save_.Bind(4, stamp.audioPath).Bind(5, stamp.audioSize).Bind(6, stamp.audioMtimeNs);
    if (result.loudness && result.loudness->lufs) {
        save_.BindReal(7, *result.loudness->lufs);
    } else {
        save_.BindNull(7);
    }
    // With no loudness, -200 and 0 fill the peak and seconds columns. StoredStamp never reads them
    // back, because the problem text is then not empty.
    save_.BindReal(8, result.loudness ? result.loudness->truePeakDbtp : -200);
    save_.BindReal(9, result.loudness ? result.loudness->seconds : 0);
    // A result without loudness always says why.
    save_.Bind(10, result.loudness          ? std::string()
                   : result.problem.empty() ? "not measured"
                                            : result.problem);
    // The time of measuring, in whole seconds since the epoch.
    save_.Bind(11, static_cast<std::int64_t>(std::time(nullptr)));
    save_.Run();
}

// Collects every library track path whose stored stamp is missing or differs from the file now.
std::vector<std::string> LoudnessStore::Unmeasured() {
    std::vector<std::string> paths;
    // GROUP BY f.id lists a file holding several tracks once, placed at its first track's id.
    library::Statement tracks = db_.Prepare(
        "SELECT d.path || '/' || f.name FROM tracks t "
        "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
        "GROUP BY f.id ORDER BY min(t.id)");
    std::vector<std::string> all;
    {
        // The paths are all read inside this scope and the read transaction ends before any
        // StoredStamp or stat runs, so the filesystem checks happen outside it.
        library::ReadTransaction read(db_);
        while (tracks.Step()) {
            all.push_back(tracks.Text(0));
        }
    }
    for (std::string& path : all) {
        const std::optional<FileStamp> stored = StoredStamp(path, nullptr);
        if (!stored || *stored != Stamp(path)) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

}  // namespace hostsound

#pragma once
// The loudness of tracks and audio files kept in the song library's file, so that each is
// measured once. A stored measure holds while the file keeps the size and time of change it
// had when measured (for a .cdg, the audio file played beside it too); a changed file reads
// as not measured. A store is used by one thread: each thread opens its own on the same
// file (SQLite lets them read and write side by side).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/sound/Loudness.h"
#include "library/Sqlite.h"

namespace hostsound {

class LoudnessStore {
public:
    // Opens the library file (library::DefaultLibraryPath() when empty), bringing an older
    // one up to date. Throws library::DatabaseError when it cannot be opened or is not a
    // library this build reads.
    explicit LoudnessStore(std::string libraryPath = {});

    // The measure stored for a track or audio file (as the host plays it: the .zip, .cdg,
    // .bin or audio path), if any and still that of the file as it is now. A result
    // with a problem and no loudness means it was tried and could not be measured.
    std::optional<LoudnessResult> Find(const std::string& path);
    // Keeps a measure of `path`, stamped with the size and time the file had before it was
    // measured (`stamp` from Stamp()): a file changed while it was measured is measured again.
    struct FileStamp;
    FileStamp Stamp(const std::string& path) const;
    void Save(const FileStamp& stamp, const LoudnessResult& result);

    // The library's tracks (their paths, each once) without a measure that holds, in the
    // library's order.
    std::vector<std::string> Unmeasured();

    struct FileStamp {
        std::string path;
        std::int64_t size = -1;  // -1: not there
        std::int64_t mtimeNs = 0;
        std::string audioPath;  // the audio beside a .cdg, or empty
        std::int64_t audioSize = -1;
        std::int64_t audioMtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    std::optional<FileStamp> StoredStamp(const std::string& path, LoudnessResult* result);

    library::Connection db_;
    library::Statement find_, save_;
};

}  // namespace hostsound

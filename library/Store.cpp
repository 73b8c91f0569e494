/*
 * Keeps the folders, files, tracks and search tables in step with what a scan finds. Apply places
 * a folder row with FolderId, drops removed files, then matches each file's tracks to their stored
 * rows by member in ApplyFile; Derive works out each new or changed track's shown names, keys and
 * song and writes the row and its search entry. Removals run the other way: folder tree, files,
 * then tracks with their index rows. The prepared statements are shared across calls and reset
 * after each use, and indexDeferred_ decides whether search rows are written now or left for
 * FinishIndex. Checksum and tag jobs come back through SetFingerprint and SetTags, which reuse
 * Derive.
 */
#include "library/Store.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "cdg/FileKind.h"
#include "library/Classifier.h"
#include "library/Folding.h"
#include "library/SongKeys.h"

namespace library {

StoreChanges& StoreChanges::operator+=(const StoreChanges& other) {
    tracksAdded += other.tracksAdded;
    tracksChanged += other.tracksChanged;
    tracksRemoved += other.tracksRemoved;
    return *this;
}

// A track's row.
struct Store::StoredTrack {
    // id 0 marks a track not inserted yet; Derive then inserts instead of updating and takes the
    // new rowid.
    std::int64_t id = 0;
    std::int64_t fileId = 0;
    TrackRecord record;
    std::optional<std::string> tagArtist;
    std::optional<std::string> tagTitle;
    // NULL when the packs were never summed; SetFingerprint stores -1 for packs that could not be
    // read.
    std::optional<std::int64_t> crc;
    // Derived from the above.
    std::string artist;
    std::string title;
    // The search text as last written for this track, so Derive can skip the index when the new
    // text is the same.
    std::string words;
    std::int64_t songId = 0;
};

namespace {

// The order here is the column order ReadStored reads by index, from 0 for id to 20 for title_key.
constexpr const char* TrackColumns =
    "id, file_id, member, audio, kind, name, parsed, disc, track_no, name_artist, name_title, "
    "tag_artist, tag_title, length_ms, cdg_size, cdg_crc, artist, title, song_id, artist_key, "
    "title_key";

// Keeps a NULL column apart from empty text, so a tag never read is not taken for an empty tag.
std::optional<std::string> OptionalText(const Statement& row, int column) {
    if (row.IsNull(column)) {
        return std::nullopt;
    }
    return row.Text(column);
}

// Compares the fields a scan takes from the file and its name; crc, the folded keys and discWords
// are not compared.
bool SameSource(const TrackRecord& a, const TrackRecord& b) {
    return a.member == b.member && a.audio == b.audio && a.kind == b.kind && a.name == b.name &&
           a.parsed == b.parsed && a.disc == b.disc && a.trackNumber == b.trackNumber &&
           a.artist == b.artist && a.title == b.title && a.lengthMs == b.lengthMs &&
           a.cdgBytes == b.cdgBytes;
}

// What the word index holds of a track: its folded artist, title and disc, and the words of
// its song, title and artist for exact matches.
std::string Words(const std::string& artistKey, const std::string& titleKey,
                  const std::string& discWords) {
    std::string words = artistKey;
    // Skips empty parts and puts a space only between parts, so the text has no leading or doubled
    // spaces: an empty artist key and a title key "x" start the text as "x".
    const auto add = [&words](const std::string& part) {
        if (!part.empty()) {
            words += words.empty() ? part : " " + part;
        }
    };
    add(titleKey);
    add(discWords);
    add(SongWord(SongId(artistKey, titleKey)));
    // The title and artist words are added only for non-empty keys, so a track without an artist
    // gets no artist word.
    if (!titleKey.empty()) {
        add(TitleWord(titleKey));
    }
    if (!artistKey.empty()) {
        add(ArtistWord(artistKey));
    }
    return words;
}

Store::StoredTrack ReadStored(const Statement& row) {
    Store::StoredTrack track;
    track.id = row.Integer(0);
    track.fileId = row.Integer(1);
    track.record.member = row.Text(2);
    track.record.audio = row.Text(3);
    track.record.kind = static_cast<TrackKind>(row.Integer(4));
    track.record.name = row.Text(5);
    track.record.parsed = row.Integer(6) != 0;
    track.record.disc = row.Text(7);
    track.record.trackNumber = static_cast<int>(row.Integer(8));
    track.record.artist = row.Text(9);
    track.record.title = row.Text(10);
    track.tagArtist = OptionalText(row, 11);
    track.tagTitle = OptionalText(row, 12);
    track.record.lengthMs = row.Integer(13);
    track.record.cdgBytes = static_cast<std::uint64_t>(row.Integer(14));
    // Column 15 is NULL for unsummed packs, so crc stays nullopt rather than 0.
    track.crc = row.IsNull(15) ? std::nullopt : std::optional<std::int64_t>(row.Integer(15));
    track.artist = row.Text(16);
    track.title = row.Text(17);
    track.songId = row.Integer(18);
    // Rebuilt from the stored keys and disc in the same way Derive and FinishIndex build it, so
    // comparing it with a fresh result tells whether the index entry must change.
    track.words =
        Words(row.Text(19), row.Text(20), JoinWithArticleLast(FoldWords(track.record.disc)));
    return track;
}

}  // namespace

// db_ is declared before the statements, so it is set before their initializers call Prepare. The
// deferred-index state comes from the 'unindexed' mark, so a scan cut short before FinishIndex
// resumes with the index still deferred.
Store::Store(Connection& connection)
    : db_(connection),
      findFolder_(db_.Prepare("SELECT id, problem FROM folders WHERE path = ?")),
      insertFolder_(db_.Prepare("INSERT INTO folders(root_id, path, problem) VALUES(?, ?, ?)")),
      setFolderProblem_(db_.Prepare("UPDATE folders SET problem = ? WHERE id = ?")),
      findFile_(db_.Prepare(
          "SELECT id, size, mtime, class, reason FROM files WHERE folder_id = ? AND name = ?")),
      insertFile_(db_.Prepare("INSERT INTO files(folder_id, name, size, mtime, class, reason) "
                              "VALUES(?, ?, ?, ?, ?, ?)")),
      updateFile_(
          db_.Prepare("UPDATE files SET size = ?, mtime = ?, class = ?, reason = ? WHERE id = ?")),
      deleteFile_(db_.Prepare("DELETE FROM files WHERE id = ?")),
      fileIdByName_(db_.Prepare("SELECT id FROM files WHERE folder_id = ? AND name = ?")),
      tracksOfFile_(
          db_.Prepare(std::string("SELECT ") + TrackColumns + " FROM tracks WHERE file_id = ?")),
      insertTrack_(db_.Prepare(
          "INSERT INTO tracks(file_id, member, audio, kind, name, parsed, disc, track_no, "
          "name_artist, name_title, tag_artist, tag_title, length_ms, cdg_size, cdg_crc, artist, "
          "title, artist_key, title_key, vendor, song_id) "
          "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      updateTrack_(db_.Prepare(
          "UPDATE tracks SET audio = ?, kind = ?, name = ?, parsed = ?, disc = ?, track_no = ?, "
          "name_artist = ?, name_title = ?, tag_artist = ?, tag_title = ?, length_ms = ?, "
          "cdg_size = ?, cdg_crc = ?, artist = ?, title = ?, artist_key = ?, title_key = ?, "
          "vendor = ?, song_id = ? WHERE id = ?")),
      deleteTrack_(db_.Prepare("DELETE FROM tracks WHERE id = ?")),
      unindex_(db_.Prepare("DELETE FROM search WHERE rowid = ?")),
      index_(db_.Prepare("INSERT INTO search(rowid, words) VALUES(?, ?)")),
      indexDeferred_(
          db_.QueryInteger("SELECT count(*) FROM settings WHERE key = 'unindexed'").value_or(0) >
          0) {}

// Returns the folder's id, inserting the row when the path is new and rewriting its problem only
// when it differs from the stored one.
std::int64_t Store::FolderId(std::int64_t rootId, const std::string& path,
                             const std::optional<std::string>& problem) {
    findFolder_.Bind(1, path);
    std::int64_t id = 0;
    if (findFolder_.Step()) {
        id = findFolder_.Integer(0);
        // Read before Reset, since resetting ends the row.
        const std::optional<std::string> before = OptionalText(findFolder_, 1);
        findFolder_.Reset();
        if (before != problem) {
            if (problem) {
                setFolderProblem_.Bind(1, *problem);
            } else {
                setFolderProblem_.BindNull(1);
            }
            setFolderProblem_.Bind(2, id).Run();
        }
        return id;
    }
    findFolder_.Reset();
    insertFolder_.Bind(1, rootId).Bind(2, path);
    if (problem) {
        insertFolder_.Bind(3, *problem);
    }
    insertFolder_.Run();
    // LastInsertId is read right after the insert, before another statement on this connection can
    // insert.
    return db_.LastInsertId();
}

StoreChanges Store::Apply(FolderUpdate& update) {
    StoreChanges changes;
    // Whole removed subtrees go first, so files named below are not matched against folders about
    // to disappear.
    for (const std::string& folder : update.removedFolders) {
        changes += RemoveFolderTree(folder);
    }
    const std::int64_t folderId = FolderId(update.rootId, update.path, update.problem);
    for (const std::string& name : update.removedFiles) {
        fileIdByName_.Bind(1, folderId).Bind(2, name);
        // A removed file with no row in the library is skipped without error.
        const std::optional<std::int64_t> fileId =
            fileIdByName_.Step() ? std::optional<std::int64_t>(fileIdByName_.Integer(0))
                                 : std::nullopt;
        fileIdByName_.Reset();
        if (fileId) {
            RemoveFile(*fileId, changes);
        }
    }
    for (FileRecord& record : update.files) {
        // For a folder new to the library every file is known to be new, so the per-file lookup is
        // skipped.
        ApplyFile(folderId, record, !update.newFolder, changes);
    }
    return changes;
}

void Store::ApplyFile(std::int64_t folderId, FileRecord& record, bool lookUp,
                      StoreChanges& changes) {
    std::int64_t fileId = 0;
    bool fileChanged = true;
    // findFile_ is bound only when looking up; the && below keeps Step from running on an unbound
    // statement.
    if (lookUp) {
        findFile_.Bind(1, folderId).Bind(2, record.name);
    }
    if (lookUp && findFile_.Step()) {
        fileId = findFile_.Integer(0);
        // A changed size or modification time marks the file changed; a new file counts as changed
        // too.
        fileChanged = static_cast<std::uint64_t>(findFile_.Integer(1)) != record.size ||
                      findFile_.Integer(2) != record.mtimeNs;
        // The file row is rewritten only when size, time, class or reason differ. TextView is
        // compared before Reset, while it is still valid.
        const bool same = !fileChanged &&
                          findFile_.Integer(3) == static_cast<int>(record.fileClass) &&
                          findFile_.TextView(4) == record.reason;
        findFile_.Reset();
        if (!same) {
            updateFile_.Bind(1, static_cast<std::int64_t>(record.size))
                .Bind(2, record.mtimeNs)
                .Bind(3, static_cast<std::int64_t>(record.fileClass))
                .Bind(4, record.reason)
                .Bind(5, fileId)
                .Run();
        }
    } else {
        // Resets both the unbound statement and the one that found no row.
        findFile_.Reset();
        // BindStatic is enough because Run resets the statement before record's strings can
        // change.
        insertFile_.Bind(1, folderId)
            .BindStatic(2, record.name)
            .Bind(3, static_cast<std::int64_t>(record.size))
            .Bind(4, record.mtimeNs)
            .Bind(5, static_cast<std::int64_t>(record.fileClass))
            .BindStatic(6, record.reason)
            .Run();
        fileId = db_.LastInsertId();
    }

    std::vector<StoredTrack> stored;
    // A new file has no stored tracks, so all its tracks are inserted.
    if (lookUp) {
        tracksOfFile_.Bind(1, fileId);
        while (tracksOfFile_.Step()) {
            stored.push_back(ReadStored(tracksOfFile_));
        }
        tracksOfFile_.Reset();
    }

    // Tracks are matched by member; each match is erased from stored, so whatever is left after
    // the loop no longer exists in the file and is deleted. A second wanted track with the same
    // member finds no match and is inserted.
    for (TrackRecord& wanted : record.tracks) {
        auto was = std::find_if(stored.begin(), stored.end(), [&](const StoredTrack& t) {
            return t.record.member == wanted.member;
        });
        StoredTrack track;
        if (was != stored.end()) {
            track = std::move(*was);
            stored.erase(was);
            // A wanted track with no checksum never counts as a checksum change.
            const bool crcSame =
                !wanted.crc || track.crc == std::optional<std::int64_t>(*wanted.crc);
            // Nothing is written or counted for a track whose file, checksum and source fields are
            // all unchanged.
            if (!fileChanged && crcSame && SameSource(track.record, wanted)) {
                continue;
            }
            // A changed file is read again for its checksum and tags when they are wanted;
            // a pair whose audio is the same keeps its tags.
            const bool sameAudio = !fileChanged && track.record.audio == wanted.audio;
            if (!sameAudio) {
                // Cleared tags leave tag_artist NULL, which makes TagJobs pick the track up again.
                track.tagArtist.reset();
                track.tagTitle.reset();
            }
            // The checksum is replaced when the file or pack size changed or a new sum came with
            // the record; with no new sum this clears it to NULL, so the packs may be summed
            // again. Otherwise the stored sum, -1 included, stays.
            if (fileChanged || wanted.crc || track.record.cdgBytes != wanted.cdgBytes) {
                track.crc = wanted.crc ? std::optional<std::int64_t>(*wanted.crc) : std::nullopt;
            }
            track.record = std::move(wanted);
            ++changes.tracksChanged;
        } else {
            track.fileId = fileId;
            track.record = std::move(wanted);
            track.crc = wanted.crc ? std::optional<std::int64_t>(*wanted.crc) : std::nullopt;
            ++changes.tracksAdded;
        }
        Derive(track);
    }
    for (const StoredTrack& gone : stored) {
        RemoveTrack(gone.id);
        ++changes.tracksRemoved;
    }
}

void Store::Derive(StoredTrack& track) {
    const TrackRecord& r = track.record;
    // The name's artist wins; the tag's artist fills in only when the name gave none. The title
    // from a parsed name wins; otherwise a non-empty tag title replaces it.
    const std::string artist = !r.artist.empty() ? r.artist : track.tagArtist.value_or("");
    const std::string title =
        r.parsed || !track.tagTitle || track.tagTitle->empty() ? r.title : *track.tagTitle;
    // The keys the workers folded serve unless tags changed the names.
    const std::string artistKey = r.folded && artist == r.artist ? r.artistKey : NameKey(artist);
    const std::string titleKey = r.folded && title == r.title ? r.titleKey : NameKey(title);
    const std::string words =
        Words(artistKey, titleKey, r.folded ? r.discWords : JoinWithArticleLast(FoldWords(r.disc)));
    const std::int64_t songId = SongId(artistKey, titleKey);
    const std::string vendor = VendorOf(r.disc);
    // The bind order below must follow the column lists in the constructor: the insert takes 21
    // parameters starting with file_id and member, the update 20 with the id last.
    Statement& write = track.id == 0 ? insertTrack_ : updateTrack_;
    // The insert starts with the file and member; the update ends with the id.
    int at = 1;
    const auto next = [&at] { return at++; };
    if (track.id == 0) {
        write.Bind(next(), track.fileId);
        write.BindStatic(next(), r.member);
    }
    write.BindStatic(next(), r.audio);
    write.Bind(next(), static_cast<std::int64_t>(r.kind));
    write.BindStatic(next(), r.name);
    write.Bind(next(), static_cast<std::int64_t>(r.parsed ? 1 : 0));
    write.BindStatic(next(), r.disc);
    write.Bind(next(), static_cast<std::int64_t>(r.trackNumber));
    write.BindStatic(next(), r.artist);
    write.BindStatic(next(), r.title);
    if (track.tagArtist) {
        write.BindStatic(next(), *track.tagArtist);
    } else {
        write.BindNull(next());
    }
    if (track.tagTitle) {
        write.BindStatic(next(), *track.tagTitle);
    } else {
        write.BindNull(next());
    }
    write.Bind(next(), r.lengthMs);
    write.Bind(next(), static_cast<std::int64_t>(r.cdgBytes));
    write.Bind(next(), track.crc);
    // artist, title and the keys are locals that live until Run, which resets the statement, so
    // BindStatic holds for them.
    write.BindStatic(next(), artist);
    write.BindStatic(next(), title);
    write.BindStatic(next(), artistKey);
    write.BindStatic(next(), titleKey);
    write.BindStatic(next(), vendor);
    write.Bind(next(), songId);
    if (track.id != 0) {
        write.Bind(next(), track.id);
    }
    write.Run();
    const bool newRow = track.id == 0;
    if (newRow) {
        track.id = db_.LastInsertId();
    }
    // The index is touched only for new rows and changed words. An old entry is deleted first,
    // except while deferred, when FinishIndex rebuilds the whole index anyway.
    if (newRow || words != track.words) {
        if (!newRow && !indexDeferred_) {
            unindex_.Bind(1, track.id).Run();
        }
        Index(track.id, words);
    }
    // Updated in memory after the write, so SetTags can compare the shown names before and after.
    track.artist = artist;
    track.title = title;
    track.words = words;
    track.songId = songId;
}

// The search rowid is the track id, which lets RemoveTrack and Derive drop an entry by track id.
void Store::Index(std::int64_t trackId, const std::string& words) {
    if (indexDeferred_) {
        return;
    }
    index_.Bind(1, trackId).BindStatic(2, words).Run();
}

void Store::RemoveTrack(std::int64_t trackId) {
    deleteTrack_.Bind(1, trackId).Run();
    if (!indexDeferred_) {
        unindex_.Bind(1, trackId).Run();
    }
}

void Store::RemoveFile(std::int64_t fileId, StoreChanges& changes) {
    tracksOfFile_.Bind(1, fileId);
    // Ids are collected before any delete, so no row is deleted while tracksOfFile_ is still
    // stepping over the same file.
    std::vector<std::int64_t> tracks;
    while (tracksOfFile_.Step()) {
        tracks.push_back(tracksOfFile_.Integer(0));
    }
    tracksOfFile_.Reset();
    for (const std::int64_t track : tracks) {
        RemoveTrack(track);
        ++changes.tracksRemoved;
    }
    deleteFile_.Bind(1, fileId).Run();
}

StoreChanges Store::RemoveFolderTree(const std::string& path) {
    StoreChanges changes;
    // The folder itself and those whose path continues it with "/".
    Statement folders = db_.Prepare(
        "SELECT id FROM folders WHERE path = ?1 OR (path > ?1 || '/' AND path < ?1 || '0')");
    folders.Bind(1, path);
    std::vector<std::int64_t> gone;
    while (folders.Step()) {
        gone.push_back(folders.Integer(0));
    }
    Statement files = db_.Prepare("SELECT id FROM files WHERE folder_id = ?");
    Statement deleteFolder = db_.Prepare("DELETE FROM folders WHERE id = ?");
    // Each folder's file ids are gathered first, then removed with their tracks, and the folder
    // row goes last.
    for (const std::int64_t folderId : gone) {
        files.Bind(1, folderId);
        std::vector<std::int64_t> ids;
        while (files.Step()) {
            ids.push_back(files.Integer(0));
        }
        files.Reset();
        for (const std::int64_t id : ids) {
            RemoveFile(id, changes);
        }
        deleteFolder.Bind(1, folderId).Run();
    }
    return changes;
}

std::vector<FingerprintJob> Store::FingerprintJobs(bool anyName) {
    // A loose .cdg or a .bin is summed when another track's packs have its size and the two
    // could be copies of one song: the same title or the same artist (a copy renamed with a
    // slip in one of them is still found). At a library's size nearly every length of song
    // occurs more than once, so the size alone would have most loose files read whole, and
    // reading a .cdg is a thousand times the work of everything else the scan does with it.
    // The tracks are grouped here, by size, rather than through an index every scan would
    // have to keep up.
    struct Print {
        std::int64_t id;
        bool wanted;    // loose or .bin, not summed yet
        bool readable;  // not marked as unreadable
        std::size_t artist;
        std::size_t title;
    };
    std::unordered_map<std::int64_t, std::vector<Print>> bySize;
    Statement rows =
        db_.Prepare("SELECT id, cdg_size, cdg_crc, kind, artist_key, title_key FROM tracks");
    // Names are compared by the hashes of their keys, so two different keys with equal hashes
    // count as a match.
    const std::hash<std::string_view> hash;
    while (rows.Step()) {
        // Example: three tracks of size 1000 sharing a title key: A loose and unsummed, B a summed
        // zip, C marked -1. A is wanted and B is readable, so A becomes a job; C is neither wanted
        // nor readable.
        const bool summed = !rows.IsNull(2);
        bySize[rows.Integer(1)].push_back(
            {rows.Integer(0), !summed && rows.Integer(3) != static_cast<int>(TrackKind::Zip),
             !summed || rows.Integer(2) >= 0, hash(rows.TextView(4)), hash(rows.TextView(5))});
    }
    std::vector<std::int64_t> wanted;
    for (const auto& [size, prints] : bySize) {
        for (const Print& print : prints) {
            const bool twin =
                print.wanted && std::any_of(prints.begin(), prints.end(), [&](const Print& other) {
                    // The track itself is excluded by id; a size group of one track never yields a
                    // job.
                    return other.id != print.id && other.readable &&
                           (anyName || other.title == print.title || other.artist == print.artist);
                });
            if (twin) {
                wanted.push_back(print.id);
            }
        }
    }
    Statement path = db_.Prepare(
        "SELECT d.path || '/' || f.name, t.kind FROM tracks t JOIN files f ON f.id = t.file_id "
        "JOIN folders d ON d.id = f.folder_id WHERE t.id = ?");
    std::vector<FingerprintJob> jobs;
    for (const std::int64_t id : wanted) {
        path.Bind(1, id);
        // A track whose file or folder row no longer joins produces no job.
        if (path.Step()) {
            jobs.push_back({id, path.Text(0), static_cast<TrackKind>(path.Integer(1))});
        }
        path.Reset();
    }
    return jobs;
}

void Store::SetFingerprint(std::int64_t trackId, std::optional<std::uint32_t> crc) {
    // -1 marks packs that could not be read, so that they are not read again each scan.
    Statement update = db_.Prepare("UPDATE tracks SET cdg_crc = ? WHERE id = ?");
    // A real sum fits in 32 unsigned bits and so is never negative, which keeps -1 apart from
    // every checksum.
    update.Bind(1, crc ? static_cast<std::int64_t>(*crc) : std::int64_t{-1}).Bind(2, trackId).Run();
}

std::vector<TagJob> Store::TagJobs() {
    // For kind 1 the path is the file's own and the member is the track's audio; for other kinds
    // the path is the audio file beside it and the member is empty. Only tracks whose tags were
    // never stored, that have audio, and whose name left the artist open are listed.
    Statement query = db_.Prepare(
        "SELECT t.id, d.path || '/' || CASE t.kind WHEN 1 THEN f.name ELSE t.audio END, "
        "CASE t.kind WHEN 1 THEN t.audio ELSE '' END FROM tracks t "
        "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
        "WHERE t.tag_artist IS NULL AND t.audio <> '' AND (t.parsed = 0 OR t.name_artist = '')");
    std::vector<TagJob> jobs;
    while (query.Step()) {
        jobs.push_back({query.Integer(0), query.Text(1), query.Text(2)});
    }
    return jobs;
}

StoreChanges Store::SetTags(std::int64_t trackId, const std::string& artist,
                            const std::string& title) {
    StoreChanges changes;
    Statement query =
        db_.Prepare(std::string("SELECT ") + TrackColumns + " FROM tracks WHERE id = ?");
    query.Bind(1, trackId);
    if (!query.Step()) {
        return changes;  // gone since the tags were asked for
    }
    StoredTrack track = ReadStored(query);
    query.Reset();
    // The '\n' between the names keeps "ab" + "c" from comparing equal to "a" + "bc".
    const std::string before = track.artist + '\n' + track.title;
    // Storing the tags, even empty ones, makes tag_artist non-NULL, so TagJobs does not list the
    // track again.
    track.tagArtist = artist;
    track.tagTitle = title;
    Derive(track);
    if (track.artist + '\n' + track.title != before) {
        ++changes.tracksChanged;
    }
    return changes;
}

StoreChanges Store::RenameRoot(std::int64_t rootId, const NamePattern& pattern) {
    StoreChanges changes;
    Statement query = db_.Prepare(
        std::string("SELECT ") + TrackColumns +
        ", (SELECT f.name FROM files f WHERE f.id = t.file_id), "
        "(SELECT count(*) FROM tracks x WHERE x.file_id = t.file_id) FROM tracks t "
        "WHERE t.file_id IN (SELECT f.id FROM files f JOIN folders d ON d.id = f.folder_id "
        "WHERE d.root_id = ?)");
    query.Bind(1, rootId);
    // Renamed tracks are collected and written only after the query has stepped to its end, so no
    // update runs while this select over the tracks table is still open.
    std::vector<StoredTrack> renamed;
    while (query.Step()) {
        StoredTrack track = ReadStored(query);
        const std::string fileStem = cdg::StripExtension(query.TextView(19));
        TrackRecord named = track.record;
        if (named.kind != TrackKind::Zip) {
            NameTrack(pattern, fileStem, {}, named);
        } else if (query.Integer(20) == 1) {
            NameTrack(pattern, fileStem, MemberStem(named.member), named);
        } else {
            NameTrack(pattern, MemberStem(named.member), {}, named);
        }
        // Tracks whose naming came out the same are not rewritten or counted.
        if (!SameSource(named, track.record)) {
            track.record = named;
            renamed.push_back(std::move(track));
        }
    }
    for (StoredTrack& track : renamed) {
        Derive(track);
        ++changes.tracksChanged;
    }
    return changes;
}

void Store::MarkUnfinished(bool unfinished) {
    if (unfinished) {
        db_.Execute("INSERT OR REPLACE INTO settings(key, value) VALUES('unfinished', '1')");
    } else {
        db_.Execute("DELETE FROM settings WHERE key = 'unfinished'");
    }
}

// Only the presence of the key counts; its value is never read.
bool Store::Unfinished() {
    return db_.QueryInteger("SELECT count(*) FROM settings WHERE key = 'unfinished'").value_or(0) >
           0;
}

void Store::RebuildVocabulary() {
    // IF NOT EXISTS lets every call after the first on this connection reuse the temporary
    // vocabulary table.
    db_.Execute(
        "CREATE VIRTUAL TABLE IF NOT EXISTS temp.store_vocabulary "
        "USING fts5vocab(main, 'search', 'row')");
    // Terms shorter than four characters or starting with '_' are left out; coalesce stores an
    // empty list for an empty index, and the upsert replaces any earlier list.
    db_.Execute(
        "INSERT INTO settings(key, value) SELECT 'vocabulary', coalesce(group_concat(term, "
        "char(10)), '') FROM temp.store_vocabulary WHERE length(term) >= 4 "
        "AND substr(term, 1, 1) <> '_' "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
}

void Store::DeferIndexIfEmpty() {
    // A missing count falls back to 1, so the index is deferred only when both tracks and search
    // are known empty.
    if (indexDeferred_ ||
        db_.QueryInteger("SELECT EXISTS(SELECT 1 FROM tracks) OR EXISTS(SELECT 1 FROM search)")
                .value_or(1) != 0) {
        return;
    }
    // The mark is written before the flag is set, so a scan cut short still leaves the rebuild
    // owed.
    db_.Execute("INSERT OR REPLACE INTO settings(key, value) VALUES('unindexed', '1')");
    indexDeferred_ = true;
}

bool Store::FinishIndex() {
    if (!indexDeferred_) {
        return false;
    }
    // In the order of the ids, so that the index's lists are only ever appended to.
    db_.Execute("DELETE FROM search");
    Statement rows = db_.Prepare("SELECT id, artist_key, title_key, disc FROM tracks ORDER BY id");
    while (rows.Step()) {
        const std::string words =
            Words(rows.Text(1), rows.Text(2), JoinWithArticleLast(FoldWords(rows.TextView(3))));
        // Binds index_ directly because Index returns early while indexDeferred_ is still true.
        // The words are built as ReadStored builds them, so later comparisons in Derive match.
        index_.Bind(1, rows.Integer(0)).BindStatic(2, words).Run();
    }
    // The mark is cleared only after every row is indexed, so a rebuild cut short is redone by the
    // next scan.
    db_.Execute("DELETE FROM settings WHERE key = 'unindexed'");
    indexDeferred_ = false;
    return true;
}

}  // namespace library

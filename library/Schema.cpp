#include "library/Schema.h"

#include <iterator>
#include <string>

namespace library {
namespace {

// Version 1: roots, their folders and files, tracks, and the word index over the folded
// artist, title and disc of every track (folded already, so the plain ASCII tokenizer
// serves: it keeps every letter beyond ASCII as a letter). A song's tracks are found through
// the index too (SongKeys.h): each index on the tracks would cost every scan its upkeep.
constexpr const char* CreateVersion1 = R"sql(
CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE roots(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  pattern TEXT NOT NULL,
  missing INTEGER NOT NULL DEFAULT 0,
  scanned INTEGER);
CREATE TABLE folders(
  id INTEGER PRIMARY KEY,
  root_id INTEGER NOT NULL,
  path TEXT NOT NULL UNIQUE,
  problem TEXT);
CREATE INDEX folders_root ON folders(root_id);
CREATE TABLE files(
  id INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  class INTEGER NOT NULL,
  reason TEXT NOT NULL,
  UNIQUE(folder_id, name));
CREATE TABLE tracks(
  id INTEGER PRIMARY KEY,
  file_id INTEGER NOT NULL,
  member TEXT NOT NULL,
  audio TEXT NOT NULL,
  kind INTEGER NOT NULL,
  name TEXT NOT NULL,
  parsed INTEGER NOT NULL,
  disc TEXT NOT NULL,
  track_no INTEGER NOT NULL,
  name_artist TEXT NOT NULL,
  name_title TEXT NOT NULL,
  tag_artist TEXT,
  tag_title TEXT,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  artist_key TEXT NOT NULL,
  title_key TEXT NOT NULL,
  vendor TEXT NOT NULL,
  length_ms INTEGER NOT NULL,
  cdg_size INTEGER NOT NULL,
  cdg_crc INTEGER,
  song_id INTEGER NOT NULL);
CREATE INDEX tracks_file ON tracks(file_id);
CREATE VIRTUAL TABLE search USING fts5(
  words, tokenize = "ascii tokenchars '_'", prefix = '1 2 3', detail = none);
)sql";

// Version 2: the loudness of tracks and of other audio files the host plays, measured once.
// A row holds while the file (and, for a .cdg, the audio played beside it) keeps the size
// and time of change it had when measured; `lufs` is NULL for silence, and a file that could
// not be measured keeps its `problem`, so that it is not tried again until it changes.
constexpr const char* AddLoudness = R"sql(
CREATE TABLE loudness(
  path TEXT PRIMARY KEY,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  audio_path TEXT NOT NULL,
  audio_size INTEGER NOT NULL,
  audio_mtime INTEGER NOT NULL,
  lufs REAL,
  true_peak REAL NOT NULL,
  seconds REAL NOT NULL,
  problem TEXT NOT NULL,
  measured INTEGER NOT NULL);
)sql";

// Each step brings a file from version i to i + 1.
constexpr const char* Upgrades[] = {CreateVersion1, AddLoudness};
static_assert(std::size(Upgrades) == SchemaVersion);

// The file's schema version; throws when it is not ours or newer than ours.
std::int64_t CheckedVersion(Connection& connection) {
    const std::int64_t version = connection.QueryInteger("PRAGMA user_version").value_or(0);
    const std::int64_t application = connection.QueryInteger("PRAGMA application_id").value_or(0);
    const std::int64_t tables =
        connection.QueryInteger("SELECT count(*) FROM sqlite_schema").value_or(0);
    if (application != ApplicationId && (application != 0 || tables != 0)) {
        throw DatabaseError("not a Glowsmith song library");
    }
    if (version > SchemaVersion) {
        throw DatabaseError("this library was written by a newer Glowsmith (schema " +
                            std::to_string(version) + "); this one reads schema " +
                            std::to_string(SchemaVersion) + " and older");
    }
    return version;
}

}  // namespace

void PrepareSchema(Connection& connection) {
    // A file that is not ours, or is newer, is refused before anything in it changes.
    const std::int64_t version = CheckedVersion(connection);
    // WAL lets searches read while a scan writes; NORMAL syncing keeps every committed
    // batch across a kill (only a power cut may lose the last ones, never the file).
    connection.Execute("PRAGMA journal_mode = WAL");
    connection.Execute("PRAGMA synchronous = NORMAL");
    connection.Execute("PRAGMA cache_size = -16000");
    connection.Execute("PRAGMA temp_store = MEMORY");
    // Pages read through a mapping of the file rather than a system call each.
    connection.Execute("PRAGMA mmap_size = 268435456");

    // A file of the current schema is opened without taking the write lock, so that a
    // program opening the library does not wait for a scan's batch.
    if (version == SchemaVersion) {
        return;
    }
    Transaction transaction(connection);
    for (std::int64_t step = CheckedVersion(connection); step < SchemaVersion; ++step) {
        connection.Execute(Upgrades[step]);
    }
    connection.Execute("PRAGMA application_id = " + std::to_string(ApplicationId));
    connection.Execute("PRAGMA user_version = " + std::to_string(SchemaVersion));
    transaction.Commit();
}

}  // namespace library

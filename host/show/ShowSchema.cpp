/*
 * Creates or upgrades a show file's tables. CheckedVersion refuses a file that belongs to
 * something else or has a newer schema. PrepareShowSchema then sets the journal and sync modes and
 * runs each script in Upgrades, in one transaction, from the file's version up to
 * ShowSchemaVersion.
 */
#include "host/show/ShowSchema.h"

#include <iterator>
#include <string>

namespace show {
namespace {

using library::Connection;
using library::DatabaseError;

// Version 1. `state` holds the night's scalars by name; a queue's owner 0 is the home queue;
// `playing` has at most its one row; `history` and `keys` outlive the nights.
constexpr const char* CreateVersion1 = R"sql(
CREATE TABLE state(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE singers(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  held INTEGER NOT NULL,
  place INTEGER NOT NULL,
  sung INTEGER NOT NULL,
  credit INTEGER NOT NULL,
  wait_seq INTEGER NOT NULL,
  joined_ms INTEGER NOT NULL,
  waiting_ms INTEGER NOT NULL);
CREATE TABLE queue(
  id INTEGER PRIMARY KEY,
  owner INTEGER NOT NULL,
  place INTEGER NOT NULL,
  track_id INTEGER NOT NULL,
  song_id INTEGER NOT NULL,
  path TEXT NOT NULL,
  member TEXT NOT NULL,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  key INTEGER NOT NULL,
  speed INTEGER NOT NULL,
  added_ms INTEGER NOT NULL);
CREATE TABLE playing(
  row INTEGER PRIMARY KEY CHECK (row = 1),
  singer_id INTEGER NOT NULL,
  singer TEXT NOT NULL,
  entry_id INTEGER NOT NULL,
  track_id INTEGER NOT NULL,
  song_id INTEGER NOT NULL,
  path TEXT NOT NULL,
  member TEXT NOT NULL,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  key INTEGER NOT NULL,
  speed INTEGER NOT NULL,
  added_ms INTEGER NOT NULL,
  history_id INTEGER NOT NULL,
  started_ms INTEGER NOT NULL,
  position_ms INTEGER NOT NULL);
CREATE TABLE history(
  id INTEGER PRIMARY KEY,
  night INTEGER NOT NULL,
  singer TEXT NOT NULL,
  track_id INTEGER NOT NULL,
  song_id INTEGER NOT NULL,
  path TEXT NOT NULL,
  member TEXT NOT NULL,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  key INTEGER NOT NULL,
  speed INTEGER NOT NULL,
  started_ms INTEGER NOT NULL);
CREATE INDEX history_night ON history(night);
CREATE TABLE keys(
  singer TEXT NOT NULL,
  song TEXT NOT NULL,
  key INTEGER NOT NULL,
  changed_ms INTEGER NOT NULL,
  PRIMARY KEY (singer, song)) WITHOUT ROWID;
)sql";

// Entry n takes schema n to n+1, so an empty file at version 0 runs Upgrades[0] only. The
// static_assert stops the build if ShowSchemaVersion is raised without adding its script.
constexpr const char* Upgrades[] = {CreateVersion1};
static_assert(std::size(Upgrades) == ShowSchemaVersion);

std::int64_t CheckedVersion(Connection& connection) {
    // A missing value reads as 0. A new, empty SQLite file has user_version 0, application_id 0
    // and no tables.
    const std::int64_t version = connection.QueryInteger("PRAGMA user_version").value_or(0);
    const std::int64_t application = connection.QueryInteger("PRAGMA application_id").value_or(0);
    const std::int64_t tables =
        connection.QueryInteger("SELECT count(*) FROM sqlite_schema").value_or(0);
    // A file is accepted only if it carries the show's id, or carries no id and has no tables yet.
    // An id of 0 beside existing tables means a database made by something else.
    if (application != ShowApplicationId && (application != 0 || tables != 0)) {
        throw DatabaseError("not a Glowsmith show");
    }
    if (version > ShowSchemaVersion) {
        throw DatabaseError("this show was written by a newer Glowsmith (schema " +
                            std::to_string(version) + "); this one reads schema " +
                            std::to_string(ShowSchemaVersion) + " and older");
    }
    return version;
}

}  // namespace

void PrepareShowSchema(Connection& connection) {
    const std::int64_t version = CheckedVersion(connection);
    connection.Execute("PRAGMA journal_mode = WAL");
    // A show changes a few times a minute: each change is on the disk before the host sees
    // it done, so that neither a kill nor a power cut loses the rotation.
    connection.Execute("PRAGMA synchronous = FULL");
    if (version == ShowSchemaVersion) {
        return;
    }
    library::Transaction transaction(connection);
    // The version is read again once the transaction is open, and the loop starts from that value.
    for (std::int64_t step = CheckedVersion(connection); step < ShowSchemaVersion; ++step) {
        connection.Execute(Upgrades[step]);
    }
    // The id and version are written in the same transaction as the tables, so a failed upgrade
    // leaves the file with neither.
    connection.Execute("PRAGMA application_id = " + std::to_string(ShowApplicationId));
    connection.Execute("PRAGMA user_version = " + std::to_string(ShowSchemaVersion));
    transaction.Commit();
}

}  // namespace show

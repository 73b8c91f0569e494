#pragma once
// The tables of a library file, its schema version, and the upgrade of an older file.

#include "library/Sqlite.h"

namespace library {

// The schema this build writes. A file of a newer schema is refused; an older one is
// upgraded in place, inside one transaction.
inline constexpr int SchemaVersion = 2;

// Marks a SQLite file as a Glowsmith library ("GSLB").
inline constexpr int ApplicationId = 0x47534C42;

// Sets the connection up (WAL, foreign keys off, a cache for searches) and brings the
// schema to SchemaVersion. Throws DatabaseError with the reason when the file is a newer
// library or not a library at all.
void PrepareSchema(Connection& connection);

// Track kinds and file classes as the tables store them.
enum class TrackKind { Zip = 1, Pair = 2, Bin = 3 };
enum class FileClass { Track = 1, Companion = 2, Refused = 3 };

}  // namespace library

#pragma once
// The tables of a show file, its schema version, and the upgrade of an older file.

#include "library/Sqlite.h"

namespace show {

// The schema this build writes. A file of a newer schema is refused; an older one is
// upgraded in place, inside one transaction.
inline constexpr int ShowSchemaVersion = 1;

// Marks a SQLite file as a Glowsmith show ("GSSH").
inline constexpr int ShowApplicationId = 0x47535348;

// Sets the connection up (WAL, every commit on the disk before it returns) and brings the
// schema to ShowSchemaVersion. Throws library::DatabaseError with the reason when the file is
// a newer show or not a show at all.
void PrepareShowSchema(library::Connection& connection);

}  // namespace show

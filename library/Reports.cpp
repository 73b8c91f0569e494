/*
 * Builds the library's reports straight from its SQLite tables, and every statement here is a
 * SELECT. BadFiles lists folders and files with a problem and tracks whose names did not fit the
 * pattern. Duplicates groups tracks that share cdg_size and cdg_crc and hands each group's ids to
 * the Searcher. Stats counts rows across roots, folders, files and tracks and reads the stored
 * vendor order.
 */
#include "library/Reports.h"

namespace library {

std::vector<BadFile> BadFiles(Connection& db) {
    std::vector<BadFile> bad;
    // Folders with a problem, then files of class 3 or of class 1 with a reason; a NULL reason
    // drops out because `<> ''` gives NULL. A file's path is the folder path, "/", and its name;
    // ORDER BY 1 sorts by that path.
    Statement refused = db.Prepare(
        "SELECT path, problem FROM folders WHERE problem IS NOT NULL "
        "UNION ALL SELECT d.path || '/' || f.name, f.reason FROM files f "
        "JOIN folders d ON d.id = f.folder_id WHERE f.class = 3 OR (f.class = 1 AND f.reason <> "
        "'') "
        "ORDER BY 1");
    while (refused.Step()) {
        // These rows get true as their third value and the unparsed tracks below get false. Each
        // list is sorted on its own and the second is appended, not merged.
        bad.push_back({refused.Text(0), refused.Text(1), true});
    }
    // The archive member is appended after ":" only when it is not empty.
    Statement unparsed = db.Prepare(
        "SELECT d.path || '/' || f.name || CASE t.member WHEN '' THEN '' ELSE ':' || t.member END, "
        "t.tag_title IS NOT NULL AND (t.tag_title <> '' OR t.tag_artist <> '') "
        "FROM tracks t JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
        "WHERE t.parsed = 0 ORDER BY 1");
    while (unparsed.Step()) {
        // The second column picks the message: a tag title that is present, with a title or an
        // artist that is not empty.
        bad.push_back({unparsed.Text(0),
                       unparsed.Integer(1) != 0 ? "did not fit the pattern; named from its tags"
                                                : "did not fit the pattern; titled by its name",
                       false});
    }
    return bad;
}

std::vector<DuplicateGroup> Duplicates(Connection& db, Searcher& searcher) {
    std::vector<DuplicateGroup> groups;
    // Rows with a negative cdg_crc never form a group; groups come ordered by size, then CRC.
    Statement prints = db.Prepare(
        "SELECT cdg_size, cdg_crc FROM tracks WHERE cdg_crc >= 0 GROUP BY cdg_size, cdg_crc "
        "HAVING count(*) > 1 ORDER BY cdg_size, cdg_crc");
    Statement members = db.Prepare("SELECT id FROM tracks WHERE cdg_size = ? AND cdg_crc = ?");
    while (prints.Step()) {
        DuplicateGroup group;
        group.bytes = static_cast<std::uint64_t>(prints.Integer(0));
        group.crc = static_cast<std::uint32_t>(prints.Integer(1));
        // The one members statement is rebound for each group, and Reset after stepping lets it
        // run again; the ids within a group come in no set order.
        members.Bind(1, prints.Integer(0)).Bind(2, prints.Integer(1));
        std::vector<std::int64_t> tracks;
        while (members.Step()) {
            tracks.push_back(members.Integer(0));
        }
        members.Reset();
        group.tracks = searcher.Tracks(tracks);
        groups.push_back(std::move(group));
    }
    return groups;
}

LibraryStats Stats(Connection& db) {
    LibraryStats stats;
    // A query that yields no value counts as 0.
    const auto count = [&db](const char* sql) { return db.QueryInteger(sql).value_or(0); };
    stats.roots = count("SELECT count(*) FROM roots");
    stats.missingRoots = count("SELECT count(*) FROM roots WHERE missing <> 0");
    stats.folders = count("SELECT count(*) FROM folders");
    stats.files = count("SELECT count(*) FROM files");
    // coalesce gives 0 for an empty table, where sum yields NULL; each comparison adds 1 for a
    // matching row.
    Statement kinds = db.Prepare(
        "SELECT count(*), coalesce(sum(kind = 1), 0), coalesce(sum(kind = 2), 0), "
        "coalesce(sum(kind = 3), 0), coalesce(sum(parsed = 0), 0), "
        "coalesce(sum(tag_title <> '' OR tag_artist <> ''), 0) FROM tracks");
    if (kinds.Step()) {
        stats.tracks = kinds.Integer(0);
        stats.zipTracks = kinds.Integer(1);
        stats.pairTracks = kinds.Integer(2);
        stats.binTracks = kinds.Integer(3);
        stats.notParsed = kinds.Integer(4);
        stats.namedByTags = kinds.Integer(5);
    }
    stats.songs = count("SELECT count(DISTINCT song_id) FROM tracks");
    stats.songsWithVersions = count(
        "SELECT count(*) FROM (SELECT song_id FROM tracks GROUP BY song_id HAVING count(*) > 1)");
    // Counts class 3 files plus folders with a problem.
    stats.refused = count("SELECT count(*) FROM files WHERE class = 3") +
                    count("SELECT count(*) FROM folders WHERE problem IS NOT NULL");
    // Counts the copies beyond the first in each group: a group of three tracks adds 2.
    stats.duplicateTracks = count(
        "SELECT coalesce(sum(n - 1), 0) FROM (SELECT count(*) AS n FROM tracks WHERE cdg_crc >= 0 "
        "GROUP BY cdg_size, cdg_crc HAVING n > 1)");
    Statement order = db.Prepare("SELECT value FROM settings WHERE key = 'vendors'");
    // With no 'vendors' row, vendorOrder keeps its default.
    if (order.Step()) {
        stats.vendorOrder = ParseVendorOrder(order.TextView(0));
    }
    return stats;
}

}  // namespace library

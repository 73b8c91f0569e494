// gstool library: search and what the library tells about itself.

#include <iostream>
#include <string>
#include <vector>

#include "tools/gstool/LibraryVerbs.h"

namespace gstool {
namespace {

// The number of hits shown by search and songs by versions when --limit is not given; the usage
// text states this 50 too.
constexpr int DefaultLimit = 50;
constexpr long long MaxLimit = 100000;

// The --limit value is checked as a long long against 1..MaxLimit before narrowing, so the cast to
// int cannot overflow; the message repeats MaxLimit's value.
int Limit(const Arguments& parsed) {
    const auto text = parsed.Value("--limit");
    if (!text) {
        return DefaultLimit;
    }
    const long long limit = Arguments::ParseInteger("--limit", *text);
    if (limit < 1 || limit > MaxLimit) {
        throw UsageError("--limit takes 1 to 100000");
    }
    return static_cast<int>(limit);
}

// Positional 0 is the verb itself, so the words start at 1 and are joined by single spaces:
// "search pink floyd" gives "pink floyd".
std::string Words(const Arguments& parsed) {
    if (parsed.Positional().size() < 2) {
        throw UsageError(parsed.Positional().front() + " needs words to look for");
    }
    std::string words;
    for (std::size_t i = 1; i < parsed.Positional().size(); ++i) {
        words += (i > 1 ? " " : "") + parsed.Positional()[i];
    }
    return words;
}

// A field of a CSV line, quoted when it holds a comma, a quote or a line end.
std::string Csv(const std::string& field) {
    // Fields are quoted as in RFC 4180: a"b becomes "a""b", while text with no comma, quote or
    // line end passes unchanged.
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Only the verb may be positional; "stats extra" fails with "stats takes no words".
void NoMoreArguments(const Arguments& parsed) {
    if (parsed.Positional().size() != 1) {
        throw UsageError(parsed.Positional().front() + " takes no words");
    }
}

}  // namespace

int RunLibrarySearch(const Arguments& parsed) {
    // The words are checked before the library is opened, so a missing word fails without touching
    // the library file; Limit is read only after the library is open, so a bad --limit is reported
    // last.
    const std::string words = Words(parsed);
    const auto library = OpenLibrary(parsed);
    for (const library::SearchHit& hit : library->Search(words, {Limit(parsed), false})) {
        std::cout << hit.artist << "\t" << hit.title << "\t" << hit.Location() << "\n";
    }
    return ExitOk;
}

int RunLibraryBad(const Arguments& parsed) {
    NoMoreArguments(parsed);
    const bool csv = parsed.Flag("--csv");
    const auto library = OpenLibrary(parsed);
    if (csv) {
        // The header line comes first in CSV form only, even when no file is listed.
        std::cout << "path,reason\n";
    }
    for (const library::BadFile& bad : library->BadFiles()) {
        if (csv) {
            std::cout << Csv(bad.path) << "," << Csv(bad.reason) << "\n";
        } else {
            std::cout << bad.path << "\t" << bad.reason << "\n";
        }
    }
    return ExitOk;
}

int RunLibraryDupes(const Arguments& parsed) {
    NoMoreArguments(parsed);
    const auto library = OpenLibrary(parsed);
    bool first = true;
    for (const library::DuplicateGroup& group : library->Duplicates()) {
        // Groups are separated by one blank line, with none before the first; a heading reads like
        // "3 tracks with the same graphics (204 000 bytes):".
        std::cout << (first ? "" : "\n") << group.tracks.size()
                  << " tracks with the same graphics ("
                  << Grouped(static_cast<std::int64_t>(group.bytes)) << " bytes):\n";
        for (const library::SearchHit& hit : group.tracks) {
            std::cout << "  " << hit.artist << "\t" << hit.title << "\t" << hit.Location() << "\n";
        }
        first = false;
    }
    return ExitOk;
}

int RunLibraryVersions(const Arguments& parsed) {
    const std::string words = Words(parsed);
    const auto library = OpenLibrary(parsed);
    for (const library::SongVersions& song : library->Versions(words, Limit(parsed))) {
        // The count picks "version" for exactly one and "versions" otherwise.
        std::cout << song.artist << " - " << song.title << ": " << song.versions.size()
                  << (song.versions.size() == 1 ? " version\n" : " versions\n");
        for (const library::SearchHit& hit : song.versions) {
            // An empty vendor or disc prints as "-" so each line keeps three tab-separated
            // columns.
            std::cout << "  " << (hit.vendor.empty() ? "-" : hit.vendor) << "\t"
                      << (hit.disc.empty() ? "-" : hit.disc) << "\t" << hit.Location() << "\n";
        }
    }
    return ExitOk;
}

int RunLibraryStats(const Arguments& parsed) {
    NoMoreArguments(parsed);
    const auto library = OpenLibrary(parsed);
    const library::LibraryStats stats = library->Stats();
    std::cout << "library: " << library->Path() << "\n"
              << "roots: " << Grouped(stats.roots);
    // Missing roots are mentioned only when there are some.
    if (stats.missingRoots > 0) {
        std::cout << " (" << Grouped(stats.missingRoots) << " missing)";
    }
    std::cout << "\nfolders: " << Grouped(stats.folders) << "\n"
              << "tracks: " << Grouped(stats.tracks) << " (" << Grouped(stats.zipTracks)
              << " in zips, " << Grouped(stats.pairTracks) << " .cdg with audio, "
              << Grouped(stats.binTracks) << " .bin)\n"
              << "songs: " << Grouped(stats.songs) << ", " << Grouped(stats.songsWithVersions)
              << " in several versions\n"
              << "not parsed: " << Grouped(stats.notParsed) << " (" << Grouped(stats.namedByTags)
              << " named from their tags)\n"
              << "refused: " << Grouped(stats.refused) << "\n"
              << "duplicates: " << Grouped(stats.duplicateTracks)
              << " tracks with the same graphics as another\n"
              << "vendor order:";
    for (const std::string& vendor : stats.vendorOrder) {
        std::cout << " " << vendor;
    }
    // With no vendor order set, the line ends in "none".
    std::cout << (stats.vendorOrder.empty() ? " none\n" : "\n");
    return ExitOk;
}

}  // namespace gstool

#pragma once
// Search as the user types: every word a prefix, in any order; case, accents and a leading
// article folded; one typo forgiven in a word of five letters or more. Exact artist or title
// matches come first, then tracks holding every word whole, then those where only the word
// being typed is a prefix, then prefixes throughout, and when all that found almost nothing,
// typos. Within each, songs by artist and title, the versions of a song together in the
// library's vendor order. Past the limit, a group is cut in the index's own order, which costs
// nothing to follow: a one-letter word matches most of a library.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/Schema.h"
#include "library/Sqlite.h"

namespace library {

enum class MatchKind { Exact, Words, Typing, Prefixes, Typo };

struct SearchHit {
    std::int64_t trackId = 0;  // stable while the track's file and member stay
    std::int64_t songId = 0;   // one artist and title, whatever disc or vendor
    std::string artist;
    std::string title;
    std::string disc;
    std::string vendor;
    std::string path;    // the zip, .cdg or .bin
    std::string member;  // the .cdg member of a zip, or empty
    TrackKind kind = TrackKind::Zip;
    std::int64_t lengthMs = 0;
    int versions = 1;  // tracks of this song in the library
    MatchKind match = MatchKind::Exact;

    // "path.zip:member.cdg" for a zip member, the path otherwise.
    std::string Location() const { return member.empty() ? path : path + ":" + member; }
};

struct SearchOptions {
    int limit = 50;
    // One hit per song (its preferred version), for a list that shows each song once.
    bool onePerSong = false;
};

// The words a search takes at most; more are ignored.
inline constexpr std::size_t MaxSearchWords = 8;

class Searcher {
public:
    explicit Searcher(Connection& db);
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;
    ~Searcher();

    std::vector<SearchHit> Search(std::string_view text, const SearchOptions& options);

    // Forgets what it read of the library (the vendor order, the words for typos): for
    // changes made through this same connection, which SQLite does not report to it.
    void Forget() { seenVersion_ = -1; }

    // The tracks of some songs, song by song, each song's versions in vendor order.
    std::vector<SearchHit> TracksOfSongs(const std::vector<std::int64_t>& songs);
    // Some tracks, by artist, title and vendor.
    std::vector<SearchHit> Tracks(const std::vector<std::int64_t>& tracks);

private:
    struct Query;
    struct Vocabulary;
    // Drops what was read of a library that changed since.
    void Refresh();
    void AddExact(Query& query);
    void AddFts(Query& query, const std::string& match, MatchKind kind);
    void AddTypos(Query& query);
    void LoadVocabulary();
    bool Fetch(Query& query, std::int64_t trackId, MatchKind kind);
    int VendorRank(const std::string& vendor) const;
    // Orders the hits found from `from` on by artist, title and vendor; with one hit a song,
    // only the first of each song stays.
    void SortFrom(Query& query, std::size_t from) const;
    // The hits found, best first, each with its song's number of versions.
    std::vector<SearchHit> HitsWithVersions(Query& query);

    Connection& db_;
    Statement dataVersion_, vendors_;
    Statement tracksOfSong_, fetch_, versions_;
    Statement ftsSelect_;
    std::int64_t seenVersion_ = -1;
    std::vector<std::string> vendorOrder_;
    std::unique_ptr<Vocabulary> vocabulary_;
};

// The vendors of a library, most preferred first, as stored ("SC,PHM,ZOOM").
std::vector<std::string> ParseVendorOrder(std::string_view text);

}  // namespace library

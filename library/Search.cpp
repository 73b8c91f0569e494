#include "library/Search.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <unordered_set>

#include "library/Folding.h"
#include "library/SongKeys.h"

namespace library {
namespace {

// Words of this many letters or more forgive one typo.
constexpr std::size_t TypoLetters = 5;
// Spellings tried for one mistyped word, at most.
constexpr std::size_t MaxTypoSpellings = 32;
// Typos are looked for when the words as typed find fewer tracks than this.
constexpr std::size_t TypoWhenFewer = 5;

std::u32string Decode(std::string_view utf8) {
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        text += c;
        at += length;
    }
    return text;
}

std::string Encode(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// One substitution, insertion, deletion or swap of neighbours turns a into b.
template <typename Char>
bool WithinOneEdit(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() > b.size()) {
        std::swap(a, b);
    }
    if (b.size() - a.size() > 1) {
        return false;
    }
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) {
        ++i;
    }
    if (i == a.size()) {
        return true;
    }
    if (a.size() < b.size()) {
        return a.substr(i) == b.substr(i + 1);
    }
    if (a.substr(i + 1) == b.substr(i + 1)) {
        return true;
    }
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
}

std::string Quoted(std::string_view word) {
    std::string quoted = "\"";
    for (const char c : word) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// An FTS5 query of every word, whole or as a prefix.
std::string Match(const std::vector<std::string>& words, std::size_t prefixesFrom) {
    std::string match;
    for (std::size_t i = 0; i < words.size(); ++i) {
        match += (match.empty() ? "" : " ") + Quoted(words[i]) + (i >= prefixesFrom ? "*" : "");
    }
    return match;
}

}  // namespace

std::vector<std::string> ParseVendorOrder(std::string_view text) {
    std::vector<std::string> vendors;
    std::string vendor;
    for (const char c : std::string(text) + ",") {
        if (c == ',' || c == ' ') {
            if (!vendor.empty() &&
                std::find(vendors.begin(), vendors.end(), vendor) == vendors.end()) {
                vendors.push_back(vendor);
            }
            vendor.clear();
        } else {
            vendor += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return vendors;
}

// The words of four letters or more, in one block of text; most are ASCII and are compared
// as they are, the others letter by letter.
struct Searcher::Vocabulary {
    struct Word {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        bool ascii = true;
    };
    std::string text;
    std::vector<Word> words;

    // Takes the words of `text`, one to a line.
    void Index() {
        words.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string_view word(text.data() + at, end - at);
            if (IsKeyWord(word)) {
                at = end + 1;
                continue;
            }
            const bool ascii = std::all_of(word.begin(), word.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            const std::size_t letters = ascii ? word.size() : Decode(word).size();
            if (letters + 1 >= TypoLetters) {
                words.push_back({static_cast<std::uint32_t>(at),
                                 static_cast<std::uint32_t>(word.size()), ascii});
            }
            at = end + 1;
        }
    }
    std::string_view Text(const Word& word) const { return {text.data() + word.at, word.length}; }
};

struct Searcher::Query {
    struct Candidate {
        SearchHit hit;
        std::string artistKey;
        std::string titleKey;
    };
    std::vector<std::string> words;
    std::size_t limit = 0;
    bool onePerSong = false;
    std::vector<Candidate> found;
    std::unordered_set<std::int64_t> tracks;
    std::unordered_set<std::int64_t> songs;
    // With one hit a song, the songs found count; the versions of a song beyond the first
    // in its order go when a group of hits is sorted.
    bool Full() const { return (onePerSong ? songs.size() : found.size()) >= limit; }
};

Searcher::Searcher(Connection& db)
    : db_(db),
      dataVersion_(db_.Prepare("PRAGMA data_version")),
      vendors_(db_.Prepare("SELECT value FROM settings WHERE key = 'vendors'")),
      // A song's tracks are the rows that hold its word.
      tracksOfSong_(db_.Prepare("SELECT rowid FROM search WHERE search MATCH ?")),
      fetch_(db_.Prepare(
          "SELECT t.song_id, t.artist, t.title, t.disc, t.vendor, d.path || '/' || f.name, "
          "t.member, t.kind, t.length_ms, t.artist_key, t.title_key FROM tracks t "
          "JOIN files f ON f.id = t.file_id JOIN folders d ON d.id = f.folder_id "
          "WHERE t.id = ?")),
      versions_(db_.Prepare("SELECT count(*) FROM search WHERE search MATCH ?")),
      ftsSelect_(db_.Prepare("SELECT rowid FROM search WHERE search MATCH ?1 AND rowid > ?2 "
                             "ORDER BY rowid LIMIT ?3")) {
    db_.Execute(
        "CREATE VIRTUAL TABLE IF NOT EXISTS temp.search_vocabulary "
        "USING fts5vocab(main, 'search', 'row')");
}

Searcher::~Searcher() = default;

void Searcher::Refresh() {
    dataVersion_.Step();
    const std::int64_t version = dataVersion_.Integer(0);
    dataVersion_.Reset();
    if (version == seenVersion_) {
        return;
    }
    seenVersion_ = version;
    vocabulary_.reset();
    vendorOrder_.clear();
    if (vendors_.Step()) {
        vendorOrder_ = ParseVendorOrder(vendors_.TextView(0));
    }
    vendors_.Reset();
}

int Searcher::VendorRank(const std::string& vendor) const {
    const auto at = std::find(vendorOrder_.begin(), vendorOrder_.end(), vendor);
    if (at != vendorOrder_.end()) {
        return static_cast<int>(at - vendorOrder_.begin());
    }
    return static_cast<int>(vendorOrder_.size()) + (vendor.empty() ? 1 : 0);
}

bool Searcher::Fetch(Query& query, std::int64_t trackId, MatchKind kind) {
    if (!query.tracks.insert(trackId).second) {
        return false;
    }
    fetch_.Bind(1, trackId);
    if (!fetch_.Step()) {
        fetch_.Reset();
        return false;
    }
    Query::Candidate candidate;
    SearchHit& hit = candidate.hit;
    hit.trackId = trackId;
    hit.songId = fetch_.Integer(0);
    hit.artist = fetch_.Text(1);
    hit.title = fetch_.Text(2);
    hit.disc = fetch_.Text(3);
    hit.vendor = fetch_.Text(4);
    hit.path = fetch_.Text(5);
    hit.member = fetch_.Text(6);
    hit.kind = static_cast<TrackKind>(fetch_.Integer(7));
    hit.lengthMs = fetch_.Integer(8);
    hit.match = kind;
    candidate.artistKey = fetch_.Text(9);
    candidate.titleKey = fetch_.Text(10);
    fetch_.Reset();
    query.songs.insert(hit.songId);
    query.found.push_back(std::move(candidate));
    return true;
}

void Searcher::SortFrom(Query& query, std::size_t from) const {
    // Songs by artist and title, a song's versions in the library's vendor order.
    std::stable_sort(query.found.begin() + static_cast<std::ptrdiff_t>(from), query.found.end(),
                     [this](const Query::Candidate& a, const Query::Candidate& b) {
                         if (a.artistKey != b.artistKey) {
                             return a.artistKey < b.artistKey;
                         }
                         if (a.titleKey != b.titleKey) {
                             return a.titleKey < b.titleKey;
                         }
                         const int rankA = VendorRank(a.hit.vendor);
                         const int rankB = VendorRank(b.hit.vendor);
                         if (rankA != rankB) {
                             return rankA < rankB;
                         }
                         return a.hit.Location() < b.hit.Location();
                     });
    if (!query.onePerSong) {
        return;
    }
    std::unordered_set<std::int64_t> kept;
    for (std::size_t i = 0; i < from; ++i) {
        kept.insert(query.found[i].hit.songId);
    }
    const auto firstOfSong = std::remove_if(
        query.found.begin() + static_cast<std::ptrdiff_t>(from), query.found.end(),
        [&kept](const Query::Candidate& c) { return !kept.insert(c.hit.songId).second; });
    query.found.erase(firstOfSong, query.found.end());
}

void Searcher::AddExact(Query& query) {
    // Artist and title together, in either order; then the title alone; then the artist.
    // Each is a word of the index (see SongKeys.h), so no table of songs is needed.
    for (std::size_t split = 1; split < query.words.size(); ++split) {
        const std::string front = JoinWithArticleLast(
            std::vector<std::string>(query.words.begin(), query.words.begin() + split));
        const std::string back = JoinWithArticleLast(
            std::vector<std::string>(query.words.begin() + split, query.words.end()));
        AddFts(query, Quoted(SongWord(SongId(front, back))), MatchKind::Exact);
        AddFts(query, Quoted(SongWord(SongId(back, front))), MatchKind::Exact);
    }
    const std::string key = JoinWithArticleLast(query.words);
    AddFts(query, Quoted(TitleWord(key)), MatchKind::Exact);
    AddFts(query, Quoted(ArtistWord(key)), MatchKind::Exact);
}

void Searcher::AddFts(Query& query, const std::string& match, MatchKind kind) {
    const std::size_t from = query.found.size();
    std::int64_t after = 0;
    while (!query.Full()) {
        // Rows come in the index's own order, which costs nothing to follow and lets a
        // one-letter prefix stop after the first few of its many matches.
        const auto want = static_cast<std::int64_t>(query.limit - query.found.size()) *
                          (query.onePerSong ? 4 : 1);
        ftsSelect_.Bind(1, match).Bind(2, after).Bind(3, want);
        std::vector<std::int64_t> tracks;
        while (ftsSelect_.Step()) {
            tracks.push_back(ftsSelect_.Integer(0));
        }
        ftsSelect_.Reset();
        for (const std::int64_t track : tracks) {
            if (query.Full()) {
                break;
            }
            Fetch(query, track, kind);
        }
        if (static_cast<std::int64_t>(tracks.size()) < want) {
            break;
        }
        after = tracks.back();
    }
    SortFrom(query, from);
}

void Searcher::LoadVocabulary() {
    vocabulary_ = std::make_unique<Vocabulary>();
    // The list a scan leaves; a library no scan has finished yet reads the index's own.
    Statement stored = db_.Prepare("SELECT value FROM settings WHERE key = 'vocabulary'");
    if (stored.Step()) {
        vocabulary_->text = stored.Text(0);
    } else {
        Statement terms = db_.Prepare("SELECT term FROM temp.search_vocabulary");
        while (terms.Step()) {
            vocabulary_->text += std::string(terms.TextView(0)) + "\n";
        }
    }
    vocabulary_->Index();
}

// The starts of words (or whole words) within one edit of `typed`.
template <typename Char>
void CollectSpellings(std::basic_string_view<Char> typed, std::basic_string_view<Char> word,
                      std::set<std::string>& spellings,
                      std::string (*encode)(std::basic_string_view<Char>)) {
    for (std::size_t length = typed.size() - 1; length <= typed.size() + 1 && length <= word.size();
         ++length) {
        const std::basic_string_view<Char> start = word.substr(0, length);
        if (start != typed && WithinOneEdit(typed, start)) {
            spellings.insert(encode(start));
        }
    }
}

void Searcher::AddTypos(Query& query) {
    // Each long word may be any spelling within one edit of it or of the start of a word the
    // library holds; the others stay prefixes.
    std::vector<std::set<std::string>> spellings(query.words.size());
    bool any = false;
    for (std::size_t i = 0; i < query.words.size(); ++i) {
        const std::string& typedText = query.words[i];
        const std::u32string typed = Decode(typedText);
        if (typed.size() < TypoLetters) {
            continue;
        }
        if (!vocabulary_) {
            LoadVocabulary();
        }
        const bool typedAscii = typed.size() == typedText.size();
        for (const Vocabulary::Word& word : vocabulary_->words) {
            if (typedAscii && word.ascii) {
                CollectSpellings<char>(typedText, vocabulary_->Text(word), spellings[i],
                                       [](std::string_view text) { return std::string(text); });
            } else {
                CollectSpellings<char32_t>(typed, Decode(vocabulary_->Text(word)), spellings[i],
                                           [](std::u32string_view text) { return Encode(text); });
            }
            if (spellings[i].size() >= MaxTypoSpellings) {
                break;
            }
        }
        any = any || !spellings[i].empty();
    }
    if (!any) {
        return;
    }
    std::string match;
    for (std::size_t i = 0; i < query.words.size(); ++i) {
        std::string group = Quoted(query.words[i]) + "*";
        for (const std::string& spelling : spellings[i]) {
            group += " OR " + Quoted(spelling) + "*";
        }
        // FTS5 takes a group in brackets only with an explicit AND.
        match +=
            (match.empty() ? "" : " AND ") + (spellings[i].empty() ? group : "(" + group + ")");
    }
    AddFts(query, match, MatchKind::Typo);
}

std::vector<SearchHit> Searcher::Search(std::string_view text, const SearchOptions& options) {
    // One read transaction for all the statements of a search: each would take and give
    // back the file's locks on its own.
    const ReadTransaction reading(db_);
    Refresh();
    Query query;
    query.words = FoldWords(text);
    if (query.words.size() > MaxSearchWords) {
        query.words.resize(MaxSearchWords);
    }
    query.limit = static_cast<std::size_t>(std::max(options.limit, 0));
    query.onePerSong = options.onePerSong;
    if (query.words.empty() || query.limit == 0) {
        return {};
    }
    AddExact(query);
    const std::size_t last = query.words.size() - 1;
    const std::string whole = Match(query.words, query.words.size());
    const std::string typing = Match(query.words, last);
    const std::string prefixes = Match(query.words, 0);
    if (!query.Full()) {
        AddFts(query, whole, MatchKind::Words);
    }
    if (!query.Full() && typing != whole) {
        AddFts(query, typing, MatchKind::Typing);
    }
    if (!query.Full() && prefixes != typing) {
        AddFts(query, prefixes, MatchKind::Prefixes);
    }
    // Typos are looked for only when the words as typed found (almost) nothing: a word that
    // is a prefix of what the library holds was most likely typed as meant.
    if (query.found.size() < std::min<std::size_t>(query.limit, TypoWhenFewer)) {
        AddTypos(query);
    }
    if (query.found.size() > query.limit) {
        query.found.resize(query.limit);
    }
    return HitsWithVersions(query);
}

std::vector<SearchHit> Searcher::HitsWithVersions(Query& query) {
    std::vector<SearchHit> hits;
    hits.reserve(query.found.size());
    for (Query::Candidate& candidate : query.found) {
        versions_.Bind(1, Quoted(SongWord(candidate.hit.songId)));
        candidate.hit.versions = versions_.Step() ? static_cast<int>(versions_.Integer(0)) : 1;
        versions_.Reset();
        hits.push_back(std::move(candidate.hit));
    }
    return hits;
}

std::vector<SearchHit> Searcher::TracksOfSongs(const std::vector<std::int64_t>& songs) {
    std::vector<SearchHit> hits;
    for (const std::int64_t song : songs) {
        tracksOfSong_.Bind(1, Quoted(SongWord(song)));
        std::vector<std::int64_t> tracks;
        while (tracksOfSong_.Step()) {
            tracks.push_back(tracksOfSong_.Integer(0));
        }
        tracksOfSong_.Reset();
        for (SearchHit& hit : Tracks(tracks)) {
            hits.push_back(std::move(hit));
        }
    }
    return hits;
}

std::vector<SearchHit> Searcher::Tracks(const std::vector<std::int64_t>& tracks) {
    const ReadTransaction reading(db_);
    Refresh();
    Query query;
    query.limit = std::numeric_limits<std::size_t>::max();
    for (const std::int64_t track : tracks) {
        Fetch(query, track, MatchKind::Exact);
    }
    SortFrom(query, 0);
    return HitsWithVersions(query);
}

}  // namespace library

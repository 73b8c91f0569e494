/*
 * Answers the phones' library searches and track lookups through a pool of readers. Each reader is
 * a library connection with its searcher, borrowed by one thread at a time and given back
 * afterwards. Search looks first in a cache keyed by the limit and the words. Only on a miss, or
 * on an answer older than CachedForMs, does it run SearchLibrary, which finds the songs and then
 * all their versions in a second query. Functions binds Search and Find to this finder for the
 * API.
 */
#include "host/requests/SongFinder.h"

#include <chrono>

#include "library/Search.h"
#include "library/Sqlite.h"

namespace requests {

namespace {

// Steady clock, so a cached answer's age is not disturbed when the wall clock is changed.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SongChoice ChoiceOf(const library::SearchHit& hit) {
    // The version shown is the disc, or the vendor when the disc is empty.
    return {hit.trackId, hit.artist, hit.title, hit.disc.empty() ? hit.vendor : hit.disc};
}

}  // namespace

struct SongFinder::Reader {
    explicit Reader(const std::string& path) : db(path, false), searcher(db) {}
    library::Connection db;
    library::Searcher searcher;
};

SongFinder::SongFinder(std::string libraryPath) : path_(std::move(libraryPath)) {
    GiveBack(Borrow());  // a library that cannot be opened is found now, not by a phone
}

SongFinder::~SongFinder() = default;

std::unique_ptr<SongFinder::Reader> SongFinder::Borrow() {
    {
        const std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<Reader> reader = std::move(idle_.back());
            idle_.pop_back();
            return reader;
        }
    }
    // The reader is opened outside the lock. Every reader is pushed to the pool when given back,
    // so the pool grows to the most readers in use at once.
    return std::make_unique<Reader>(path_);
}

void SongFinder::GiveBack(std::unique_ptr<Reader> reader) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(reader));
}

std::vector<SongVersionsChoice> SongFinder::Search(std::string_view words, int limit) {
    const std::int64_t now = NowMs();
    // For example, limit 20 and the words "abba" give the key "20 abba", so the same words with
    // another limit are cached apart.
    std::string key = std::to_string(limit) + ' ' + std::string(words);
    {
        const std::lock_guard lock(cacheMutex_);
        const auto found = cache_.find(key);
        if (found != cache_.end() && now - found->second.madeMs < CachedForMs) {
            return found->second.songs;
        }
    }
    // The search runs without the cache lock, so two threads missing the same key may both search;
    // the later store overwrites the earlier.
    std::vector<SongVersionsChoice> songs = SearchLibrary(words, limit);
    const std::lock_guard lock(cacheMutex_);
    if (cache_.size() >= MostCached) {
        // At MostCached entries the expired answers are dropped first; if none had expired, the
        // whole cache is emptied rather than picking one to evict.
        std::erase_if(cache_, [&](const auto& entry) { return now - entry.second.madeMs >= CachedForMs; });
        if (cache_.size() >= MostCached) {
            cache_.clear();
        }
    }
    cache_[std::move(key)] = {songs, now};
    return songs;
}

std::vector<SongVersionsChoice> SongFinder::SearchLibrary(std::string_view words, int limit) {
    std::unique_ptr<Reader> reader = Borrow();
    std::vector<SongVersionsChoice> songs;
    std::vector<std::int64_t> songIds;
    for (const library::SearchHit& hit : reader->searcher.Search(words, {limit, true})) {
        songs.push_back({hit.artist, hit.title, {}});
        songIds.push_back(hit.songId);
    }
    // The versions of every song in one query, song by song in the songs' order.
    for (const library::SearchHit& hit : reader->searcher.TracksOfSongs(songIds)) {
        // A hit goes to the first song with its id, keeping the versions in the order the query
        // returns them.
        for (std::size_t i = 0; i < songIds.size(); ++i) {
            if (songIds[i] == hit.songId) {
                songs[i].versions.push_back(ChoiceOf(hit));
                break;
            }
        }
    }
    GiveBack(std::move(reader));
    return songs;
}

std::optional<SongChoice> SongFinder::Find(std::int64_t trackId) {
    std::unique_ptr<Reader> reader = Borrow();
    const std::vector<library::SearchHit> hits = reader->searcher.Tracks({trackId});
    GiveBack(std::move(reader));
    // An unknown track id gives nullopt.
    return hits.empty() ? std::nullopt : std::optional<SongChoice>(ChoiceOf(hits.front()));
}

RequestApi::Library SongFinder::Functions() {
    return {[this](std::string_view words, int limit) { return Search(words, limit); },
            [this](std::int64_t trackId) { return Find(trackId); }};
}

}  // namespace requests

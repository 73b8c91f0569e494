#pragma once
// The library as the phones search it: the host window's search (same folding, same order),
// answered on the server's threads, each through a connection of its own, and shown only as
// artist, title and version. A room full of phones types the same first letters: an answer
// is kept for CachedForMs and given again to whoever asks the same words (a track the host
// adds to the library reaches the phones' searches that much later).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/requests/RequestApi.h"

namespace requests {

class SongFinder {
public:
    // Opens connections to the library file as threads ask; throws library::LibraryError
    // (as the library does) when the file cannot be opened.
    explicit SongFinder(std::string libraryPath);
    SongFinder(const SongFinder&) = delete;
    SongFinder& operator=(const SongFinder&) = delete;
    ~SongFinder();

    static constexpr std::int64_t CachedForMs = 30'000;
    static constexpr std::size_t MostCached = 4096;

    std::vector<SongVersionsChoice> Search(std::string_view words, int limit);
    std::optional<SongChoice> Find(std::int64_t trackId);

    // For RequestApi: both calls, bound to this finder.
    RequestApi::Library Functions();

private:
    struct Reader;
    // A reader no other thread uses until it is given back.
    std::unique_ptr<Reader> Borrow();
    void GiveBack(std::unique_ptr<Reader> reader);

    std::vector<SongVersionsChoice> SearchLibrary(std::string_view words, int limit);

    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Reader>> idle_;

    struct Answer {
        std::vector<SongVersionsChoice> songs;
        std::int64_t madeMs = 0;
    };
    std::mutex cacheMutex_;
    std::unordered_map<std::string, Answer> cache_;  // by the limit and the words
};

}  // namespace requests

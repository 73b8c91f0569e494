#pragma once
// What the phones (and any other client on the network) may ask of a running host, as plain
// HTTP requests and replies, whatever server carries them:
//
//   GET  /                          the phone page
//   GET  /api/search?q=WORDS        {"songs": [{"artist", "title", "versions": [{"id",
//   "version"}]}]} POST /api/requests              {"singer": NAME, "song": ID, "key": K} -> 201
//   {"id", "state"} GET  /api/requests/ID           {"id", "singer", "artist", "title", "version",
//   "key",
//                                    "state", "place"}
//   GET  /api/requests              every request, newest first          (the host's PIN)
//   POST /api/requests/ID/approve   approve a waiting request            (the host's PIN)
//   POST /api/requests/ID/decline   decline it                           (the host's PIN)
//
// The host's PIN comes in the header X-Host-Pin; without it, or wrong: 403. Errors are
// {"error": "..."} with 400 (a bad request), 403, 404, 405, 409 (a limit, or a request no
// longer waiting) or 429 (too many wrong PINs). Nothing a client sees holds a file path or a
// folder: songs are their artist, title and version, and a version its library id.
//
// Thread-safe: the server calls Handle from any of its threads.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/requests/RequestBook.h"

namespace requests {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // the path and query as sent: "/api/search?q=abba%20wat"
    std::string body;
    std::string pin;     // the X-Host-Pin header, or empty
    std::string client;  // the client's address, for its count of wrong PINs
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    bool operator==(const HttpReply&) const = default;
};

// A song of the library with its versions, as a phone may see it.
struct SongVersionsChoice {
    std::string artist;
    std::string title;
    std::vector<SongChoice> versions;
};

// Limits of what a client sends.
inline constexpr std::size_t MaxSearchCharacters = 100;
inline constexpr int MaxSearchSongs = 30;
inline constexpr std::size_t MaxTargetBytes = 2048;
// Wrong PINs a client may send in a row before it must wait WrongPinPauseMs.
inline constexpr int MaxWrongPins = 5;
inline constexpr std::int64_t WrongPinPauseMs = 60'000;

// The path and query of a request target, percent-decoded; nullopt when it is not one
// (too long, a bad escape, not UTF-8 once decoded, a NUL).
struct Target {
    std::string path;
    std::map<std::string, std::string> query;  // the first value of each name
};
std::optional<Target> ParseTarget(std::string_view target);

class RequestApi {
public:
    struct Library {
        // The songs matching the words, each with its versions (the search as the host's
        // window does it); at most `limit` songs.
        std::function<std::vector<SongVersionsChoice>(std::string_view words, int limit)> search;
        // A version by its id, or nullopt when the library has no such track.
        std::function<std::optional<SongChoice>(std::int64_t trackId)> find;
    };
    using Clock = std::function<std::int64_t()>;

    // `page` is the phone page's HTML; `pin` the host's PIN (digits).
    RequestApi(RequestBook& book, Library library, std::string pin, std::string page, Clock clock);

    HttpReply Handle(const HttpRequest& request);

private:
    HttpReply Search(const Target& target);
    HttpReply MakeRequest(const HttpRequest& request);
    HttpReply RequestState(std::string_view id);
    HttpReply HostAction(const HttpRequest& request, std::string_view id, std::string_view action);
    // nullopt when the PIN is right; otherwise the reply that refuses.
    std::optional<HttpReply> CheckPin(const HttpRequest& request);

    RequestBook& book_;
    Library library_;
    std::string pin_;
    std::string page_;
    Clock clock_;

    struct WrongPins {
        int count = 0;
        std::int64_t lastMs = 0;
    };
    std::mutex pinMutex_;
    std::map<std::string, WrongPins> wrongPins_;  // by client address
};

// The JSON of a request as its singer's phone sees it.
std::string RequestJson(const SongRequest& request);

}  // namespace requests

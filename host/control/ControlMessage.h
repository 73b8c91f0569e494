#pragma once
// What scripts, stream decks and tests say to a running host, and what it answers:
//
//   gshost --add SINGER TRACK [--key K]   queue TRACK for SINGER (who joins when new)
//   gshost --next                         start the next singer's song
//   gshost --pause                        pause or resume the song playing
//   gshost --status                       the show as JSON
//
// The arguments become one request, a line of JSON ended by "\n"; the host answers with one
// line of JSON: {"ok": true} with "status" for --status, or {"ok": false, "error": "..."}.
// Both sides check what they read: a line too long, not JSON, or with a value of the wrong
// kind or out of range is refused with a message, never acted on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show {
class Show;
}

namespace control {

// A request line longer than this (its "\n" included) is refused unread.
inline constexpr std::size_t MaxRequestBytes = 64 * 1024;
// A reply line longer than this is not read: a status of a thousand singers fits.
inline constexpr std::size_t MaxReplyBytes = 16 * 1024 * 1024;

enum class Verb { Add, Next, Pause, Status };

struct ControlRequest {
    Verb verb = Verb::Status;
    std::string singer;      // --add: the singer's name, checked
    std::string track;       // --add: an absolute path
    std::optional<int> key;  // --add: -10..+10, or the singer's remembered key
    bool operator==(const ControlRequest&) const = default;
};

// What a command line asks for. Neither a request nor an error: the arguments are not a
// command for a running host (the program starts its window).
struct ParsedArguments {
    std::optional<ControlRequest> request;
    std::string error;  // a mistake to show before ending with exit code 1
};

// The arguments after the program's name. A relative TRACK is taken from `currentFolder`:
// the running host works in a folder of its own.
ParsedArguments ParseControlArguments(const std::vector<std::string>& arguments,
                                      const std::string& currentFolder);

std::string EncodeRequest(const ControlRequest& request);

struct DecodedRequest {
    std::optional<ControlRequest> request;
    std::string error;  // why the line was refused
};
// One request line, with or without its "\n".
DecodedRequest DecodeRequest(std::string_view line);

struct ControlReply {
    bool ok = true;
    std::string error;                  // when not ok
    std::optional<std::string> status;  // --status: a JSON object, compact
    bool operator==(const ControlReply&) const = default;
};

std::string EncodeReply(const ControlReply& reply);
// nullopt when the line is not a reply.
std::optional<ControlReply> DecodeReply(std::string_view line);

// A song asked for from a phone that waits for the host, or is approved on its way in.
struct PendingRequest {
    std::string id;
    std::string singer;
    std::string artist;
    std::string title;
    std::string version;
    std::optional<int> key;  // none: the singer's remembered key
    std::string state;       // "waiting" or "approved"
};

// Phones' requests as --status gives them: where the phones find the page (empty: off) and
// what waits.
struct RequestsStatus {
    std::string page;
    std::vector<PendingRequest> pending;
};

// The show as --status gives it: mode, policy, night, the current and the next singer, the
// singers in rotation order with their queues, the home queue, the song playing with its
// key, speed and position (`livePositionMs` when the player knows better than the last save),
// and the phones' requests.
std::string StatusJson(const show::Show& show, std::optional<std::int64_t> livePositionMs,
                       const RequestsStatus& requests = {});

}  // namespace control

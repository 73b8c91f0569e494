#pragma once
// Where each HTTP request on a connection ends, followed byte by byte as the bytes arrive and
// before any parser buffers them: the headers up to their blank line, then as many body bytes
// as they announce. What a bar's network must not be able to make the host hold is refused
// as soon as it shows: headers past a size (431), a body past a size (413) or of no stated
// length (411), two lengths that disagree, an upgrade to another protocol (400).
//
//   RequestFraming framing(8 * 1024, 16 * 1024);
//   if (const auto refusal = framing.Take(bytes)) { answer refusal->status and close }
//
// How the bytes are split into calls changes nothing: the same bytes give the same refusal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace requests {

struct Refusal {
    int status = 0;
    std::string_view message;
};

class RequestFraming {
public:
    RequestFraming(std::size_t maxHeaderBytes, std::size_t maxBodyBytes);

    // The next bytes of the connection; a refusal once they show one (after it, the
    // connection is done with and further bytes are not looked at).
    std::optional<Refusal> Take(std::string_view bytes);
    // The last whole headers asked for the connection to close after the answer.
    bool CloseAfterAnswer() const { return closeAfter_; }

private:
    // The headers of one request: the body to come, or a refusal.
    std::optional<Refusal> ReadHead(std::string_view head);

    std::size_t maxHeaderBytes_;
    std::size_t maxBodyBytes_;
    std::string head_;          // the headers of the request arriving, so far
    std::size_t bodyLeft_ = 0;  // bytes of the body still to come
    std::optional<Refusal> refused_;
    bool closeAfter_ = false;
};

}  // namespace requests

// Any bytes as what a client sends on a connection to the request server: split into calls
// at places taken from the data, they give the same refusal (or none) as taken whole, and a
// refusal is one of the statuses the server answers with.

#include <cstdlib>
#include <string_view>

#include "host/requests/RequestFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte sets the sizes of the pieces; small limits reach every branch quickly.
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    requests::RequestFraming whole(64, 32);
    const std::optional<requests::Refusal> once = whole.Take(bytes);
    requests::RequestFraming split(64, 32);
    std::optional<requests::Refusal> inPieces;
    for (std::size_t at = 0; at < bytes.size() && !inPieces; at += piece) {
        inPieces = split.Take(bytes.substr(at, piece));
    }
    if (once.has_value() != inPieces.has_value() ||
        (once && (once->status != inPieces->status || once->message != inPieces->message))) {
        std::abort();
    }
    if (once && once->status != 400 && once->status != 411 && once->status != 413 &&
        once->status != 431) {
        std::abort();
    }
    return 0;
}

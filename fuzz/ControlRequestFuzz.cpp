// Any bytes as a control request or reply line of the host: refused with a message, or read
// into a request (a reply) that writes back to a line reading the same.

#include <cstdlib>
#include <string_view>

#include "host/control/ControlMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const control::DecodedRequest decoded = control::DecodeRequest(line);
    if (decoded.request.has_value() == !decoded.error.empty()) {
        std::abort();  // exactly one of a request and a reason
    }
    if (decoded.request &&
        control::DecodeRequest(control::EncodeRequest(*decoded.request)).request !=
            decoded.request) {
        std::abort();
    }
    if (const auto reply = control::DecodeReply(line)) {
        if (control::DecodeReply(control::EncodeReply(*reply)) != reply) {
            std::abort();
        }
    }
    return 0;
}

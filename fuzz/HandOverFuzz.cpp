// Any bytes as a hand-over request from a second copy of the player: refused, or decoded
// to a text that encodes back to the same request.

#include <cstdlib>

#include "platform/ipc/CommandText.h"
#include "platform/ipc/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> text = ipc::ParseRequest(line);
    if (text && ipc::ParseRequest(ipc::RequestLine(*text).chopped(1)) != text) {
        std::abort();
    }
    return 0;
}

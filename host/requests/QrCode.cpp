/*
 * Turns a text into a QR code's module grid with libqrencode and keeps only the dark bit of each
 * module, so callers never hold library types.
 */
#include "host/requests/QrCode.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace requests {

std::optional<QrCode> MakeQrCode(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The library reads a NUL-terminated C string, so the view is copied into a std::string first.
    const std::string terminated(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(terminated.c_str(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code || code->width <= 0) {
        return std::nullopt;
    }
    QrCode result;
    result.size = code->width;
    result.dark.resize(static_cast<std::size_t>(code->width) *
                       static_cast<std::size_t>(code->width));
    for (std::size_t i = 0; i < result.dark.size(); ++i) {
        // In libqrencode, bit 0 of each module byte marks it dark; the other bits describe the
        // module's role and are dropped.
        result.dark[i] = code->data[i] & 1U;
    }
    return result;
}

}  // namespace requests

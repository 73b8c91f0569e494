#pragma once
// A QR code of a short text (the request page's address), as modules to paint: a phone's
// camera opens the page without anyone typing an address in a dark room.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace requests {

struct QrCode {
    int size = 0;                    // modules a side, without the quiet zone
    std::vector<std::uint8_t> dark;  // size * size, row by row: 1 dark, 0 light
    bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)] != 0; }
};

// The code of the text at error correction level M; nullopt when the text is too long
// for a QR code (or empty).
std::optional<QrCode> MakeQrCode(std::string_view text);

}  // namespace requests

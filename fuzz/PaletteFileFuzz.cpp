// Any 48 bytes as a palette file loaded into a row: only the halves the row holds change.

#include <cstdlib>

#include "author/tracks/PaletteFiles.h"
#include "cdg/Refused.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string path = fuzzing::FuzzFile("palette.cdg", data + 1, size - 1);
    cdg::PaletteList rows(1);
    rows[0].holds = {(data[0] & 1) != 0, (data[0] & 2) != 0};
    rows[0].colours.fill(0x123456);
    try {
        tracks::LoadPaletteFile(rows, 1, path);
    } catch (const cdg::Refused&) {
        return 0;
    }
    for (int k = 0; k < 16; ++k) {
        if (!rows[0].holds[static_cast<std::size_t>(k / 8)] &&
            rows[0].colours[static_cast<std::size_t>(k)] != 0x123456) {
            std::abort();
        }
    }
    return 0;
}

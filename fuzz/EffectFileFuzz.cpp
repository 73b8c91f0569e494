// Any bytes as an effect file: one of exactly 1536 bytes is a block order, read whole, and
// the chooser lists it; any other size is refused by name and left out of the list.

#include <algorithm>
#include <cstdlib>

#include "author/slides/BlockOrder.h"
#include "cdg/BinaryFile.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzFile("Fuzzed.gsf", data, size);
    const bool whole = size == static_cast<std::size_t>(slides::BlockOrderBytes);
    try {
        const slides::BlockOrder order = slides::ReadBlockOrder(fuzzing::FuzzFolder(), "fuzzed");
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (!whole || order[i].column != data[2 * i] || order[i].row != data[2 * i + 1]) {
                std::abort();
            }
        }
    } catch (const cdg::FileError&) {
        if (whole) {
            std::abort();
        }
    }
    const auto names = slides::ListEffects(fuzzing::FuzzFolder());
    if ((std::find(names.begin(), names.end(), "Fuzzed") != names.end()) != whole) {
        std::abort();
    }
    return 0;
}

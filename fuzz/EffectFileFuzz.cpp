// Any bytes as an effect file: a block order is read from its first 1536 bytes, and the
// chooser lists it.

#include <algorithm>
#include <cstdlib>

#include "author/slides/BlockOrder.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzFile("Fuzzed.gsf", data, size);
    const slides::BlockOrder order = slides::ReadBlockOrder(fuzzing::FuzzFolder(), "fuzzed");
    for (std::size_t i = 0; i < order.size() && 2 * i + 1 < size; ++i) {
        if (order[i].column != data[2 * i] || order[i].row != data[2 * i + 1]) {
            std::abort();
        }
    }
    const auto names = slides::ListEffects(fuzzing::FuzzFolder());
    if (std::find(names.begin(), names.end(), "Fuzzed") == names.end()) {
        std::abort();
    }
    return 0;
}

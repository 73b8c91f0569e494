// Any bytes as a name pattern and a file name (a line break between them): a pattern
// parses or is refused with a reason, and applying it ends, fast, whatever the name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/NamePattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view stem =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    try {
        const library::NamePattern parsed = library::NamePattern::Parse(pattern);
        if (const auto name = parsed.Apply(stem)) {
            // What a pattern gives comes from the name; a title is always given.
            if (name->title.empty() || name->title.size() > stem.size() || name->track < 0 ||
                name->track > 999) {
                std::abort();
            }
        }
        (void)library::VendorOf(stem);
    } catch (const library::PatternError& error) {
        if (std::string(error.what()).empty()) {
            std::abort();
        }
    }
    return 0;
}

// Any bytes as a zip's central directory: the reader stays inside the bytes, allocates no
// more than they can hold, and every name it gives is well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cdg/BinaryFile.h"
#include "library/NameEncoding.h"
#include "library/ZipDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cdg::MemoryBytes bytes(std::span<const std::uint8_t>(data, size));
    const library::ZipDirectory directory = library::ReadZipDirectory(bytes);
    if (!directory.problem.empty() && !directory.entries.empty()) {
        std::abort();
    }
    // Each entry takes at least 46 bytes of the input.
    if (directory.entries.size() > size / 46) {
        std::abort();
    }
    for (const library::ZipEntry& entry : directory.entries) {
        if (!library::IsValidUtf8(entry.name)) {
            std::abort();
        }
        (void)library::MethodName(entry.method);
    }
    return 0;
}

#pragma once
// Fuzz inputs for parsers that read files by name: the bytes are written to a file of the
// given name in a folder of this process, rewritten for every input.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        auto path = (std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path()) /
                    ("gs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::string FuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = FuzzFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

}  // namespace fuzzing

#pragma once
// Where the programs find each other and their files. In the build tree everything is in
// one folder (build/bin); installed under a PREFIX, the programs are in PREFIX/bin, the
// libraries only they load (the time control, gstool's media module) in
// PREFIX/lib/glowsmith, and their shared files (effects, help) in PREFIX/share/glowsmith.
// Header only, without Qt, so that gstool uses it too.

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace common {

// The running program's folder.
inline std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

// The private library folder of an installation, seen from its bin folder.
inline std::filesystem::path PrivateLibraryFolder(const std::filesystem::path& programFolder) {
    return (programFolder / ".." / "lib" / "glowsmith").lexically_normal();
}

// `name` beside the program when it is there (the build tree), else under the
// installation's share/glowsmith, else beside the program.
inline std::filesystem::path SharedDataFolder(const std::filesystem::path& programFolder,
                                              std::string_view name) {
    std::error_code error;
    const std::filesystem::path beside = programFolder / name;
    if (std::filesystem::is_directory(beside, error)) {
        return beside;
    }
    const std::filesystem::path installed =
        (programFolder / ".." / "share" / "glowsmith" / name).lexically_normal();
    return std::filesystem::is_directory(installed, error) ? installed : beside;
}

}  // namespace common

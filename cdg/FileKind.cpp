/*
 * Finds the dot that starts a file name's extension, then either returns the lower-cased text
 * after it or cuts the path there.
 */
#include "cdg/FileKind.h"

#include <algorithm>
#include <cctype>

namespace cdg {
namespace {

std::string_view::size_type ExtensionDot(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: in "/my.music/song" the dot at 3 lies
    // before the slash at 9.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::string_view::npos;
    }
    return dot;
}

}  // namespace

std::string GetExtension(std::string_view path) {
    const auto dot = ExtensionDot(path);
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(path.substr(dot + 1));
    // Each char is cast to unsigned char before tolower, so bytes above 127 are not passed as
    // negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string StripExtension(std::string_view path) {
    const auto dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

}  // namespace cdg

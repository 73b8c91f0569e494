/*
 * Converts image paths between the absolute form a slide holds and the form a slide show file
 * stores. Both directions measure against the folder of the show file, which FolderOf always ends
 * with "/".
 */
#include "author/slides/ShowPaths.h"

#include <algorithm>

namespace slides {
namespace {

std::string FolderOf(const std::filesystem::path& baseFile) {
    std::string folder =
        std::filesystem::absolute(baseFile).lexically_normal().parent_path().string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

std::string MakeRelativePath(std::string_view path, const std::filesystem::path& baseFile) {
    // Compared with regard to case: on this file system two such folders are different.
    const std::string folder = FolderOf(baseFile);
    // The strict ">" keeps a path equal to the folder alone as it is, so the result is never
    // empty. Example: /shows/pic.jpg with base /shows/a.shw gives pic.jpg.
    if (path.size() > folder.size() && path.substr(0, folder.size()) == folder) {
        return std::string(path.substr(folder.size()));
    }
    return std::string(path);
}

std::string MakeAbsolutePath(std::string_view text, const std::filesystem::path& baseFile) {
    // Only positions 1 and 2 are checked, so any first character followed by ":\" counts as a
    // drive path.
    const bool drive = text.size() >= 3 && text.substr(1, 2) == ":\\";
    if (text.empty() || text.front() == '/' || drive || text.starts_with("\\\\")) {
        return std::string(text);
    }
    std::string relative(text);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return FolderOf(baseFile) + relative;
}

}  // namespace slides

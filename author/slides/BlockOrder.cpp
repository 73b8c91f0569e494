/*
 * Finds effect files in a folder by name, reads their block order as pairs of bytes, falls back to
 * a row-by-row order when none is found, and lists every effect a slide can name. Lookup and
 * listing share the same sorted file scan, so both settle cases that differ only in letter case
 * the same way.
 */
#include "author/slides/BlockOrder.h"

#include <algorithm>

#include "author/slides/EffectNames.h"
#include "cdg/BinaryFile.h"

namespace slides {
namespace {

constexpr std::string_view EffectExtension = ".gsf";

// Regular files of the folder with the effect extension (any case), sorted by name so
// that the choice among names that differ only in case does not depend on the folder.
std::vector<std::filesystem::path> EffectFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // An empty or unreadable folder gives no files instead of an error.
    if (folder.empty()) {
        return files;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return files;
    }
    for (const auto& entry : entries) {
        // An entry whose type cannot be read is skipped.
        std::error_code ignored;
        if (entry.is_regular_file(ignored) &&
            LowerCase(entry.path().extension().string()) == EffectExtension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Why a file of `size` bytes is no effect file; empty when it may be one.
std::string WrongSize(std::uint64_t size) {
    if (size == BlockOrderBytes) {
        return {};
    }
    return "not an effect file: it holds " + std::to_string(size) +
           " bytes, where an effect file holds " + std::to_string(BlockOrderBytes);
}

}  // namespace

// Left to right, then top to bottom: k = 0 is column 1 row 1, k = 47 is column 48 row 1, k = 48 is
// column 1 row 2.
BlockOrder DefaultBlockOrder() {
    BlockOrder order{};
    for (int k = 0; k < BlockCount; ++k) {
        order[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(k % 48 + 1),
                                              static_cast<std::uint8_t>(k / 48 + 1)};
    }
    return order;
}

// An exact name wins; otherwise the first match ignoring case, in sorted path order.
std::filesystem::path FindEffectFile(const std::filesystem::path& folder, std::string_view effect) {
    const std::string wanted = std::string(effect) + std::string(EffectExtension);
    std::filesystem::path found;
    for (const auto& file : EffectFiles(folder)) {
        const std::string name = file.filename().string();
        if (name == wanted) {
            return file;
        }
        if (found.empty() && SameName(name, wanted)) {
            found = file;
        }
    }
    return found;
}

bool IsBlockEffect(std::string_view effect) {
    // The last built-in name is left out of the comparison, so it counts as a block effect like
    // any name from a file.
    return std::none_of(BuiltInEffects.begin(), BuiltInEffects.end() - 1,
                        [&](std::string_view builtIn) { return SameName(builtIn, effect); });
}

BlockOrder ReadBlockOrder(const std::filesystem::path& folder, std::string_view effect) {
    const std::filesystem::path path = FindEffectFile(folder, effect);
    if (path.empty()) {
        return DefaultBlockOrder();
    }
    const cdg::BinaryFile file = cdg::BinaryFile::OpenRead(path);
    // The size is checked before reading, so a wrong file throws without being read.
    if (const std::string wrong = WrongSize(file.Size()); !wrong.empty()) {
        throw cdg::FileError(wrong, 0, path);
    }
    std::array<std::uint8_t, BlockOrderBytes> bytes{};
    std::size_t got = 0;
    // ReadAt may return fewer bytes than asked, so reading repeats until all are in.
    while (got < bytes.size()) {
        const std::size_t n = file.ReadAt(got, std::span(bytes).subspan(got));
        if (n == 0) {
            throw cdg::FileError(WrongSize(got), 0, path);  // cut short since it was opened
        }
        got += n;
    }
    BlockOrder order{};
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Each block is a column byte followed by a row byte.
        order[k] = {bytes[2 * k], bytes[2 * k + 1]};
    }
    return order;
}

std::vector<std::string> ListEffects(const std::filesystem::path& folder,
                                     std::vector<std::string>* leftOut) {
    // Built-in names come first in their fixed order, then names from files.
    std::vector<std::string> names(BuiltInEffects.begin(), BuiltInEffects.end());
    std::vector<std::string> fromFiles;
    for (const auto& file : EffectFiles(folder)) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // A file whose size cannot be read counts as 0 bytes and is reported through leftOut, when
        // given.
        if (const std::string wrong = WrongSize(error ? 0 : size); !wrong.empty()) {
            if (leftOut != nullptr) {
                leftOut->push_back(file.string() + ": " + wrong);
            }
            continue;
        }
        std::string name = file.stem().string();
        // A file named like the top-to-bottom effect is not listed twice, since that name is
        // already built in.
        if (!SameName(name, TopToBottomEffect)) {
            fromFiles.push_back(std::move(name));
        }
    }
    // Sorted ignoring case; stable, so names equal ignoring case keep their sorted-path order.
    std::stable_sort(
        fromFiles.begin(), fromFiles.end(),
        [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
    names.insert(names.end(), fromFiles.begin(), fromFiles.end());
    return names;
}

}  // namespace slides

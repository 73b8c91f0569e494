#include "player/engine/TrackPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "cdg/BinImage.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"

namespace engine {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool IsKaraokeFile(std::string_view path) {
    const std::string extension = cdg::GetExtension(path);
    return extension == "cdg" || extension == "bin" || extension == "zip";
}

std::string TrackKind(const std::string& path) {
    std::string kind = cdg::GetExtension(path);
    if (kind == "cdg") {
        try {
            if (cdg::LooksLikeBinImage(cdg::BinaryFile::OpenRead(path))) {
                kind = "bin";
            }
        } catch (const cdg::FileError&) {
        }
    }
    return kind;
}

bool IsAudioFile(std::string_view path) {
    const std::string extension = cdg::GetExtension(path);
    return std::find(AudioExtensions.begin(), AudioExtensions.end(), extension) !=
           AudioExtensions.end();
}

std::string FileKind(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        return {};
    }
    if (std::filesystem::is_directory(status)) {
        return "DIR";
    }
    return std::filesystem::exists(status) ? "FILE" : "";
}

std::string NormaliseTrackPath(std::string_view path) {
    std::string text;
    std::copy_if(path.begin(), path.end(), std::back_inserter(text),
                 [](char c) { return c != '"'; });
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FindCompanion(const std::string& base, std::span<const std::string_view> extensions) {
    const std::filesystem::path stem(base);
    const std::filesystem::path folder =
        stem.has_parent_path() ? stem.parent_path() : std::filesystem::path(".");
    // One look at the folder serves every extension.
    std::vector<std::filesystem::path> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename());
    }
    for (const std::string_view extension : extensions) {
        const std::string exact = base + "." + std::string(extension);
        if (cdg::IsExistingFile(exact)) {
            return exact;
        }
        const std::string wanted = Lower(std::filesystem::path(exact).filename().string());
        for (const auto& name : names) {
            if (Lower(name.string()) == wanted && cdg::IsExistingFile(folder / name)) {
                return stem.has_parent_path() ? (folder / name).string() : name.string();
            }
        }
    }
    return {};
}

}  // namespace engine

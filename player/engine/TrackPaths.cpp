/*
 * Classifies track paths and finds a track's companion file. FindCompanion lists the folder once
 * into a FolderNames, which files each name under its lowercase form. ChooseCompanion then tries
 * the extensions in order, takes FolderNames' exact-then-case-only matches for each, and returns
 * the first that the caller's test accepts. TrackKind opens a .cdg to tell a renamed .bin image
 * from real graphics, and NormaliseTrackPath cleans paths that were typed or handed over.
 */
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

// Each char goes through unsigned char because std::tolower is undefined for negative values,
// which bytes of non-ASCII names would otherwise give.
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
        // Only cdg::FileError is swallowed; any other exception leaves this function.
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
    // The error_code overload keeps a failing status call from throwing; such a path is reported
    // as "", like a missing one.
    const auto status = std::filesystem::status(path, error);
    if (error) {
        return {};
    }
    if (std::filesystem::is_directory(status)) {
        return "DIR";
    }
    // Anything that exists and is not a directory counts as "FILE" here, whatever its type.
    return std::filesystem::exists(status) ? "FILE" : "";
}

std::string NormaliseTrackPath(std::string_view path) {
    std::string text;
    std::copy_if(path.begin(), path.end(), std::back_inserter(text),
                 [](char c) { return c != '"'; });
    // Example: "\"  My Song.cdg \"" loses its quotes to become "  My Song.cdg ", then "My
    // Song.cdg". A path of only spaces or quotes gives "". Tabs are not trimmed.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string FindCompanion(const std::string& base, std::span<const std::string_view> extensions) {
    const std::filesystem::path stem(base);
    // A bare name such as "song" has no parent, so "." is listed, and the chosen name is returned
    // bare as well.
    const std::filesystem::path folder =
        stem.has_parent_path() ? stem.parent_path() : std::filesystem::path(".");
    const std::string stemName = stem.filename().string();
    // One look at the folder serves every extension.
    FolderNames names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        names.Add(entry->path().filename().string());
    }
    // A listing that fails partway keeps the names already added and gains the exact names too.
    if (error) {
        // A folder that may be entered but not listed still gives its exact names.
        for (const std::string_view extension : extensions) {
            names.Add(stemName + "." + std::string(extension));
        }
    }
    const std::string chosen = ChooseCompanion(
        stemName, names, extensions,
        [&folder](std::string_view name) { return cdg::IsExistingFile(folder / name); });
    if (chosen.empty() || !stem.has_parent_path()) {
        return chosen;
    }
    return (folder / chosen).string();
}

void FolderNames::Add(std::string name) {
    // The index is taken before push_back, so it is the position the name gets. A name added twice
    // gets two entries.
    byLowerCase_[Lower(name)].push_back(names_.size());
    names_.push_back(std::move(name));
}

std::vector<std::string_view> FolderNames::Matches(std::string_view name) const {
    std::vector<std::string_view> matches;
    const auto found = byLowerCase_.find(Lower(std::string(name)));
    if (found == byLowerCase_.end()) {
        return matches;
    }
    for (const std::size_t index : found->second) {
        // An exact match goes to the front. Example: with "SONG.MP3" then "song.mp3" added, asking
        // for "song.mp3" gives ["song.mp3", "SONG.MP3"].
        if (names_[index] == name) {
            matches.insert(matches.begin(), names_[index]);
        } else {
            matches.push_back(names_[index]);
        }
    }
    return matches;
}

std::string ChooseCompanion(std::string_view stemName, const FolderNames& names,
                            std::span<const std::string_view> extensions,
                            const std::function<bool(std::string_view)>& usable) {
    // Extension order outranks case: for stem "Song", a usable "song.MP3" is chosen over an exact
    // "Song.wav", because mp3 is tried first.
    for (const std::string_view extension : extensions) {
        const std::string wanted = std::string(stemName) + "." + std::string(extension);
        for (const std::string_view name : names.Matches(wanted)) {
            if (usable(name)) {
                return std::string(name);
            }
        }
    }
    return {};
}

}  // namespace engine

/*
 * Renames a folder's .cdg files to .bin, or its .bin files to .cdg, in four steps. It lists and
 * sorts the files with the source extension, then splits them into renames and files left alone
 * with a reason: too small for the threshold when going to .bin, or the new name already taken. It
 * asks `confirm` once with the counts, then renames each file without replacing another.
 * CheckThreshold reads the threshold box through NumberPrefix and from_chars, and the other
 * helpers format numbers, sizes and counts for the question and the outcome.
 */
#include "author/tracks/RenameTools.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"

namespace tracks {
namespace {

namespace fs = std::filesystem;

// The shortest text that reads back as the same double: 4 gives "4" and 2.5 gives "2.5"; 64
// characters hold any such form.
std::string NumberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The length of the number at the front of text: sign, digits, a fraction, an exponent.
std::size_t NumberPrefix(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A mantissa needs a digit before or after the point: "-" and "e5" give 0, ".5x" gives 2.
    if (mantissa == 0) {
        return 0;
    }
    const std::size_t beforeExponent = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // An "e" without digits is not part of the number, so "1e" and "1e+x" both give 1.
        if (digits() == 0) {
            i = beforeExponent;
        }
    }
    return i;
}

// "2.1 MB": a size in the megabytes of the threshold, one decimal.
std::string MegabytesText(std::uintmax_t bytes) {
    char text[32];
    // For example, 2202010 bytes divided by 1048576 is about 2.1, giving "2.1 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Renames without replacing a file that already has the new name; errno says why not.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS are taken to mean the no-replace rename is not available here; any other
    // failure, EEXIST for a taken name included, is returned as it stands.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: look first.
    std::error_code error;
    // If the new name is found, or the look itself fails, errno is set to EEXIST or to the look's
    // own code for the caller's message; otherwise a plain rename goes ahead.
    if (fs::exists(fs::symlink_status(to, error)) || error) {
        errno = error ? error.value() : EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

ThresholdCheck CheckThreshold(std::string_view text) {
    // Only spaces and tabs are skipped. from_chars does not accept a leading '+', so it is
    // dropped: "+2.50" reads as 2.5 and shows as "2.5".
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    double value = 0;
    std::string number(text.substr(0, NumberPrefix(text)));
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
    }
    std::from_chars(number.data(), number.data() + number.size(), value);
    ThresholdCheck checked;
    // Text with no number leaves value at 0, and so does a number a double can't hold, such as
    // "1e999"; these and anything below 1 become DefaultThreshold with a beep.
    if (!(value >= 1)) {
        checked.beep = true;
        value = DefaultThreshold;
    }
    checked.megabytes = value;
    checked.text = NumberText(value);
    return checked;
}

std::string_view RenameTitle(RenameDirection direction) {
    return direction == RenameDirection::ToBin ? "Work with Glowsmith" : "Work with MTU software";
}

std::string RenameMessageText(RenameDirection direction, double thresholdMegabytes) {
    if (direction == RenameDirection::ToCdg) {
        return "All .bin files in this folder will be renamed to .cdg";
    }
    return "All .cdg files > " + NumberText(thresholdMegabytes) +
           " Mb in this folder will be renamed to .bin";
}

std::string FilesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string LeftAloneLines(const std::vector<LeftAlone>& leftAlone) {
    std::string lines;
    for (const LeftAlone& file : leftAlone) {
        lines += (lines.empty() ? "" : "\n") + file.name + ": " + file.reason;
    }
    return lines;
}

RenameOutcome RenameTracks(RenameDirection direction, const std::string& folder,
                           double thresholdMegabytes,
                           const std::function<bool(const std::string& question)>& confirm) {
    const bool toBin = direction == RenameDirection::ToBin;
    const std::string from = toBin ? "cdg" : "bin";

    std::error_code error;
    // A folder that can't be opened, or that fails while it is walked, throws before anything is
    // asked or renamed.
    fs::directory_iterator entries(folder, error);
    if (error) {
        throw cdg::FileError(error.message(), error.value(), folder);
    }
    std::vector<fs::path> matching;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        if (cdg::GetExtension(path.filename().string()) == from && cdg::IsExistingFile(path)) {
            matching.push_back(path);
        }
    }
    if (error) {
        throw cdg::FileError(error.message(), error.value(), folder);
    }
    // Sorting the paths gives the question and the renames a fixed order.
    std::sort(matching.begin(), matching.end());

    // Which files will be renamed, and why the others will not.
    RenameOutcome outcome;
    // The threshold in bytes: 4 gives 4194304. A file must be strictly larger, so one of exactly
    // 4194304 bytes is left alone as "4.0 MB, not over 4 Mb".
    const double limit = thresholdMegabytes * 1024 * 1024;
    std::vector<std::pair<fs::path, fs::path>> renames;
    for (const fs::path& path : matching) {
        std::string renamed = path.string();
        // The matched extension has three letters, so the last four characters are the dot and the
        // extension: "a.cdg" becomes "a.bin".
        renamed.replace(renamed.size() - 4, 4, toBin ? ".bin" : ".cdg");
        const std::string name = path.filename().string();
        if (toBin) {
            const auto size = fs::file_size(path, error);
            if (error) {
                outcome.leftAlone.push_back({name, error.message()});
                continue;
            }
            if (!(static_cast<double>(size) > limit)) {
                outcome.leftAlone.push_back({name, MegabytesText(size) + ", not over " +
                                                       NumberText(thresholdMegabytes) + " Mb"});
                continue;
            }
        }
        // A taken name is found here so that the question's count is right; RenameNoReplace still
        // refuses a name taken by the time of the rename itself.
        if (fs::exists(fs::symlink_status(renamed, error))) {
            outcome.leftAlone.push_back(
                {name, fs::path(renamed).filename().string() + " already exists"});
            continue;
        }
        renames.emplace_back(path, renamed);
    }
    // With nothing to rename, confirm is never called, and the files left alone come back with
    // NothingToRenameMessage.
    if (renames.empty()) {
        outcome.message = std::string(NothingToRenameMessage);
        return outcome;
    }
    std::string count = FilesText(renames.size()) + " will be renamed";
    if (!outcome.leftAlone.empty()) {
        count += "; " + FilesText(outcome.leftAlone.size()) + " will be left alone";
    }
    const std::string question = std::string(RenameQuestion) + "\n\n" +
                                 RenameMessageText(direction, thresholdMegabytes) + "\n\n" + count +
                                 ".";
    // A cancel returns an empty message and an empty list, and nothing has been renamed.
    if (!confirm(question)) {
        outcome.cancelled = true;
        outcome.leftAlone.clear();
        return outcome;
    }
    for (const auto& [path, renamed] : renames) {
        if (RenameNoReplace(path, renamed)) {
            ++outcome.renamed;
        } else {
            // errno is read at once, before building the reason's strings can change it.
            const int code = errno;
            outcome.leftAlone.push_back(
                {path.filename().string(), code == EEXIST
                                               ? renamed.filename().string() + " already exists"
                                               : std::strerror(code)});
        }
    }
    // Failures at rename time were appended after the files left alone earlier, so the whole list
    // is sorted by name again.
    std::sort(outcome.leftAlone.begin(), outcome.leftAlone.end(),
              [](const LeftAlone& a, const LeftAlone& b) { return a.name < b.name; });
    outcome.message = outcome.renamed > 0
                          ? "Renamed " + FilesText(static_cast<std::size_t>(outcome.renamed))
                          : std::string(NothingToRenameMessage);
    return outcome;
}

}  // namespace tracks

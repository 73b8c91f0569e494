#include "cdg/LeftoverFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cdg/BinaryFile.h"

namespace cdg {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view TemporaryTag = ".tmp-";
constexpr std::string_view RecordTag = ".commit-";
constexpr std::string_view RecordHeader = "gs-commit";
constexpr std::string_view RecordEnd = "end";
// A record names a few files; anything longer is not one of ours.
constexpr off_t MaxRecordBytes = 1 << 20;
// A leftover this old is stale even if a process of its number runs (numbers come round).
constexpr std::time_t StaleSeconds = 60 * 60;

fs::path FolderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string Tagged(const fs::path& target, std::string_view tag, pid_t pid, int attempt) {
    return "." + target.filename().string() + std::string(tag) + std::to_string(pid) + "-" +
           std::to_string(attempt);
}

// A leftover's name taken apart: the target's name and the number of the process.
struct LeftoverName {
    std::string target;
    bool record = false;
    pid_t pid = 0;
};

std::optional<long long> Digits(std::string_view text) {
    long long value = 0;
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<LeftoverName> ParseLeftoverName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') {
        return std::nullopt;
    }
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos || !Digits(name.substr(dash + 1))) {
        return std::nullopt;
    }
    for (const std::string_view tag : {TemporaryTag, RecordTag}) {
        const auto at = name.rfind(tag, dash);
        if (at == std::string_view::npos || at < 2) {
            continue;
        }
        const auto pid = Digits(name.substr(at + tag.size(), dash - at - tag.size()));
        if (!pid || *pid <= 0) {
            continue;
        }
        return LeftoverName{std::string(name.substr(1, at - 1)), tag == RecordTag,
                            static_cast<pid_t>(*pid)};
    }
    return std::nullopt;
}

// A regular file of this user, seen without following a link.
std::optional<struct stat> OwnFile(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    return info;
}

bool IsStale(pid_t pid, const struct stat& info) {
    if (pid == ::getpid()) {
        return false;
    }
    const bool ended = ::kill(pid, 0) != 0 && errno == ESRCH;
    return ended || std::time(nullptr) - info.st_mtime > StaleSeconds;
}

// Where the file of a target stands: its device and inode, "0:0" when there is none.
std::string Identity(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return "0:0";
    }
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

// Writes all of `text`, puts it on the disk and closes the file: 0, or the error number.
int WriteWhole(int fd, std::string_view text) {
    int error = 0;
    for (std::size_t done = 0; done < text.size() && error == 0;) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put >= 0) {
            done += static_cast<std::size_t>(put);
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- records ----

// One file of a commit as its records hold it: the target as it was before the commit.
struct RecordedFile {
    fs::path target;
    fs::path temporary;
    fs::path record;
    std::string before;
};

std::string RecordText(const std::vector<RecordedFile>& files) {
    std::string text(RecordHeader);
    text += '\0';
    for (const RecordedFile& file : files) {
        for (const std::string& field :
             {file.target.string(), file.temporary.string(), file.record.string(), file.before}) {
            text += field;
            text += '\0';
        }
    }
    text += RecordEnd;
    text += '\0';
    return text;
}

// The files a whole record names; nullopt for a record cut short or not one of ours.
std::optional<std::vector<RecordedFile>> ReadRecord(const fs::path& path) {
    const auto info = OwnFile(path);
    if (!info || info->st_size > MaxRecordBytes) {
        return std::nullopt;
    }
    std::string text;
    try {
        const BinaryFile file = BinaryFile::OpenRead(path);
        text.resize(static_cast<std::size_t>(file.Size()));
        text.resize(
            file.ReadAt(0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size())));
    } catch (const FileError&) {
        return std::nullopt;
    }
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\0', at);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (fields.size() < 2 || fields.front() != RecordHeader || fields.back() != RecordEnd ||
        (fields.size() - 2) % 4 != 0) {
        return std::nullopt;
    }
    std::vector<RecordedFile> files;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 4) {
        files.push_back({fields[i], fields[i + 1], fields[i + 2], fields[i + 3]});
    }
    return files;
}

// Every name in the record is what a writer of process `pid` gives its files, beside
// their targets, and the record found is one of them: a record of anything else is not
// acted on.
bool NamesFit(const std::vector<RecordedFile>& files, const fs::path& found, pid_t pid) {
    bool foundListed = false;
    for (const RecordedFile& file : files) {
        const auto temporary = ParseLeftoverName(file.temporary.filename().string());
        const auto record = ParseLeftoverName(file.record.filename().string());
        const std::string name = file.target.filename().string();
        if (!file.target.is_absolute() || !temporary || temporary->record ||
            temporary->pid != pid || temporary->target != name ||
            file.temporary.parent_path() != file.target.parent_path() || !record ||
            !record->record || record->pid != pid || record->target != name ||
            file.record.parent_path() != file.target.parent_path()) {
            return false;
        }
        foundListed = foundListed || file.record == found;
    }
    return foundListed;
}

void FinishOrAbandon(const fs::path& found, pid_t pid) {
    const auto files = ReadRecord(found);
    if (!files || !NamesFit(*files, found, pid)) {
        ::unlink(found.c_str());  // cut short while it was written: no rename had begun
        return;
    }
    // The renames began only once every record was whole.
    const bool decided = std::all_of(files->begin(), files->end(), [](const RecordedFile& file) {
        return ReadRecord(file.record).has_value();
    });
    for (const RecordedFile& file : *files) {
        if (!OwnFile(file.temporary)) {
            continue;  // already in its place
        }
        // A target that changed since the commit began was written by someone after the
        // kill; that file is newer than this one.
        if (decided && Identity(file.target) == file.before) {
            ::rename(file.temporary.c_str(), file.target.c_str());
            SyncFolder(file.target.parent_path());
        } else {
            ::unlink(file.temporary.c_str());
        }
    }
    for (const RecordedFile& file : *files) {
        ::unlink(file.record.c_str());
    }
}

// ---- the listing of a folder, once per process ----

std::mutex listingMutex;
// Folder → target name → the names of its leftovers not yet dealt with.
std::map<fs::path, std::map<std::string, std::vector<std::string>>> listings;

std::vector<std::string> TakeLeftovers(const fs::path& folder, const std::string& target) {
    const std::lock_guard lock(listingMutex);
    auto [listing, fresh] = listings.try_emplace(folder);
    if (fresh) {
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                if (const auto name = ParseLeftoverName(entry->d_name)) {
                    listing->second[name->target].emplace_back(entry->d_name);
                }
            }
            ::closedir(dir);
        }
    }
    auto found = listing->second.extract(target);
    return found ? std::move(found.mapped()) : std::vector<std::string>{};
}

}  // namespace

fs::path TemporaryName(const fs::path& target, int attempt) {
    return FolderOf(target) / Tagged(target, TemporaryTag, ::getpid(), attempt);
}

CommitRecord::CommitRecord(const std::vector<Entry>& entries) {
    std::vector<RecordedFile> files;
    for (const Entry& entry : entries) {
        const fs::path target = fs::absolute(entry.target).lexically_normal();
        files.push_back(
            {target, fs::absolute(entry.temporary).lexically_normal(), {}, Identity(target)});
    }
    // Each record gets a name no other file has; all names are known before any is written.
    for (RecordedFile& file : files) {
        for (int attempt = 0; file.record.empty(); ++attempt) {
            const fs::path name =
                FolderOf(file.target) / Tagged(file.target, RecordTag, ::getpid(), attempt);
            if (!fs::exists(fs::symlink_status(name))) {
                file.record = name;
            } else if (attempt >= 100) {
                throw FileError(std::strerror(EEXIST), EEXIST, name);
            }
        }
    }
    const std::string text = RecordText(files);
    try {
        for (const RecordedFile& file : files) {
            const int fd =
                ::open(file.record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                throw FileError(std::strerror(errno), errno, file.record);
            }
            records_.push_back(file.record);
            const int error = WriteWhole(fd, text);
            if (error != 0) {
                throw FileError(std::strerror(error), error, file.record);
            }
            SyncFolder(file.record.parent_path());
        }
    } catch (...) {
        for (const fs::path& record : records_) {
            ::unlink(record.c_str());
        }
        throw;
    }
}

CommitRecord::~CommitRecord() {
    if (keep_) {
        return;
    }
    for (const fs::path& record : records_) {
        ::unlink(record.c_str());
    }
}

void TidyAfterKilledWriters(const fs::path& target) {
    std::error_code error;
    const fs::path folder = fs::absolute(FolderOf(target), error).lexically_normal();
    if (error) {
        return;
    }
    std::vector<std::string> names = TakeLeftovers(folder, target.filename().string());
    // Records first: finishing a commit puts some temporary files in their places.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& name) { return ParseLeftoverName(name)->record; });
    for (const std::string& name : names) {
        const LeftoverName parsed = *ParseLeftoverName(name);
        const fs::path path = folder / name;
        const auto info = OwnFile(path);
        if (!info || !IsStale(parsed.pid, *info)) {
            continue;
        }
        if (parsed.record) {
            FinishOrAbandon(path, parsed.pid);
        } else {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace cdg

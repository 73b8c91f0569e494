/*
 * Lists one folder through a single directory descriptor and sorts each entry into track files,
 * subfolders, other files or refused entries. ListFolder opens the folder, records its device and
 * inode, and hands every name but "." and ".." to a Lister, which writes straight into the
 * FolderListing being returned. Entry types come from readdir when the file system gives them, and
 * from fstatat relative to the folder's descriptor otherwise. Symbolic links to folders go through
 * LinkedFolder, which checks them against the folder's own identity and its ancestors.
 */
#include "library/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cdg/FileKind.h"
#include "player/engine/TrackPaths.h"

namespace library {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::int64_t ModifiedNs(const struct stat& info) {
    // Nanoseconds since the epoch: st_mtim seconds 2 and nanoseconds 5 give 2000000005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

const char* SpecialKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "not a regular file (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "not a regular file (socket)";
    }
    // Any other mode that is neither regular nor a folder ends here, so it is reported as a
    // device.
    return "not a regular file (device)";
}

std::string Unreadable(int error) {
    return std::string("unreadable: ") + std::strerror(error);
}

class Lister {
public:
    // Keeps references only, so path, insideRoots and the listing must outlive the Lister;
    // ListFolder holds all of them for the whole listing.
    Lister(const std::string& path, std::span<const FolderIdentity> ancestors,
           const std::function<bool(const std::string&)>& insideRoots, FolderListing& out)
        : path_(path), ancestors_(ancestors), insideRoots_(insideRoots), out_(out) {}

    void Entry(int folder, const char* name, unsigned char type) {
        // Only entries with a library name are reported when they fail; failures of other names
        // are dropped silently.
        const bool ours = IsLibraryFileName(name);
        if (type == DT_UNKNOWN) {
            // A file system that does not give types in its listing.
            struct stat probe {};
            if (::fstatat(folder, name, &probe, AT_SYMLINK_NOFOLLOW) != 0) {
                if (ours) {
                    out_.refused.push_back({name, Unreadable(errno)});
                }
                return;
            }
            // Anything that is not a link, folder or regular file becomes DT_FIFO only so that it
            // reaches the stat below, where its real mode picks the reason.
            type = S_ISLNK(probe.st_mode)   ? DT_LNK
                   : S_ISDIR(probe.st_mode) ? DT_DIR
                   : S_ISREG(probe.st_mode) ? DT_REG
                                            : DT_FIFO;
        }
        if (type == DT_DIR) {
            out_.subfolders.emplace_back(name);
            return;
        }
        // Regular files of other kinds are counted without a stat of their own.
        if (type == DT_REG && !ours) {
            ++out_.otherFiles;
            return;
        }
        struct stat info {};
        if (type == DT_LNK) {
            // Without AT_SYMLINK_NOFOLLOW this stats the link's target, so a link to a track file
            // is listed under the link's name with the target's size and change time.
            if (::fstatat(folder, name, &info, 0) != 0) {
                // A loop is refused whatever the name; a broken link is refused only when its name
                // is a library name.
                if (errno == ELOOP) {
                    out_.refused.push_back({name, "symlink loop"});
                } else if (ours) {
                    out_.refused.push_back(
                        {name, "broken link: " + std::string(std::strerror(errno))});
                }
                return;
            }
            if (S_ISDIR(info.st_mode)) {
                LinkedFolder(name, info);
                return;
            }
        } else if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (ours) {
                out_.refused.push_back({name, Unreadable(errno)});
            }
            return;
        }
        // Reached for links to files and for entries whose type readdir did not settle; the mode
        // from the stat decides again.
        if (S_ISDIR(info.st_mode)) {
            out_.subfolders.emplace_back(name);
        } else if (!S_ISREG(info.st_mode)) {
            if (ours) {
                out_.refused.push_back({name, SpecialKind(info.st_mode)});
            }
        } else if (!ours) {
            ++out_.otherFiles;
        } else {
            out_.files.push_back(
                {name, static_cast<std::uint64_t>(info.st_size), ModifiedNs(info)});
        }
    }

private:
    void LinkedFolder(const char* name, const struct stat& info) {
        const FolderIdentity target{info.st_dev, info.st_ino};
        // A link back to this folder or to one above it would make the walk endless.
        if (target == out_.identity ||
            std::find(ancestors_.begin(), ancestors_.end(), target) != ancestors_.end()) {
            out_.refused.push_back({name, "symlink loop"});
            return;
        }
        const std::string link = path_ + "/" + name;
        char real[PATH_MAX];
        // A link into one of the roots, or one that realpath cannot resolve, is skipped without a
        // refusal.
        if (::realpath(link.c_str(), real) == nullptr || insideRoots_(real)) {
            return;  // its files are in the library where they really are
        }
        // The link's own name is kept, so the walk goes on through the link's path.
        out_.subfolders.emplace_back(name);
    }

    const std::string& path_;
    std::span<const FolderIdentity> ancestors_;
    const std::function<bool(const std::string&)>& insideRoots_;
    FolderListing& out_;
};

}  // namespace

bool IsLibraryFileName(std::string_view name) {
    if (name.starts_with("._")) {
        return false;
    }
    return engine::IsKaraokeFile(name) || engine::IsAudioFile(name);
}

FolderListing ListFolder(const std::string& path, std::span<const FolderIdentity> ancestors,
                         const std::function<bool(const std::string&)>& insideRoots) {
    FolderListing listing;
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_DIRECTORY makes the open fail on
    // anything but a folder.
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (folder < 0) {
        listing.problem = Unreadable(errno);
        return listing;
    }
    struct stat info {};
    ::fstat(folder, &info);
    listing.identity = {info.st_dev, info.st_ino};
    // On success the DIR owns the descriptor and DirCloser closes both; on failure the descriptor
    // is still open and is closed by hand.
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(folder));
    if (!dir) {
        listing.problem = Unreadable(errno);
        ::close(folder);
        return listing;
    }
    Lister lister(path, ancestors, insideRoots, listing);
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // to tell the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            lister.Entry(folder, name, entry->d_type);
        }
        errno = 0;
    }
    // On a read error the entries gathered so far stay in the listing, but listed stays false and
    // problem says why.
    if (errno != 0) {
        listing.problem = Unreadable(errno);
        return listing;
    }
    listing.listed = true;
    return listing;
}

}  // namespace library

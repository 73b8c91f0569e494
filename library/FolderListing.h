#pragma once
// One look at a folder: its track files with size and change time, the subfolders to walk,
// and the entries refused on sight. Nothing is opened but the folder: FIFOs and devices are
// never opened, symbolic links are followed only when they lead somewhere new.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace library {

struct ListedFile {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
};

struct RefusedEntry {
    std::string name;
    std::string reason;
};

// A folder's identity, to see a symbolic link lead back to a folder above it.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

struct FolderListing {
    bool listed = false;
    std::string problem;  // why it could not be listed ("unreadable: Permission denied")
    FolderIdentity identity;
    std::vector<ListedFile> files;  // regular files with a track or audio extension
    std::vector<RefusedEntry> refused;
    std::vector<std::string> subfolders;  // names
    std::uint64_t otherFiles = 0;         // regular files of other kinds
};

// True for a file name the library looks at: .cdg, .bin, .zip or an audio extension
// (macOS's "._" shadow files are not).
bool IsLibraryFileName(std::string_view name);

// Lists `path`. `ancestors` are the folders above it on the way from its root;
// `insideRoots` says whether a real path lies in one of the library's roots (a link to
// such a folder is not followed: its files are scanned where they are).
FolderListing ListFolder(const std::string& path, std::span<const FolderIdentity> ancestors,
                         const std::function<bool(const std::string&)>& insideRoots);

}  // namespace library

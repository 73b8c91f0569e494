#include "platform/zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>

namespace archive {

struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive != nullptr) {
            zip_discard(archive);  // read-only: nothing to write back
        }
    }
};

namespace {

struct MemberFile {
    zip_file_t* file;
    ~MemberFile() {
        if (file != nullptr) {
            zip_fclose(file);
        }
    }
};

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::vector<ZipMember> members)
    : handle_(std::move(handle)), members_(std::move(members)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::Open(const std::string& path) {
    int error = 0;
    auto handle = std::make_unique<Handle>();
    handle->archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (handle->archive == nullptr) {
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(handle->archive, 0);
    std::vector<ZipMember> members;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(handle->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0) {
            continue;
        }
        ZipMember member;
        member.index = i;
        member.name = stat.name;
        member.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        member.isFolder = !member.name.empty() && member.name.back() == '/';
        members.push_back(std::move(member));
    }
    return ZipArchive(std::move(handle), std::move(members));
}

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(const ZipMember& member,
                                                          std::uint64_t limit) const {
    if (member.isFolder || member.size > limit) {
        return std::nullopt;
    }
    MemberFile file{zip_fopen_index(handle_->archive, static_cast<zip_uint64_t>(member.index), 0)};
    if (file.file == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(member.size));
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
        const zip_int64_t got = zip_fread(file.file, chunk.data(), chunk.size());
        if (got < 0) {
            return std::nullopt;  // damaged data or a checksum that does not match
        }
        if (got == 0) {
            break;
        }
        if (bytes.size() + static_cast<std::uint64_t>(got) > limit) {
            return std::nullopt;  // more than the archive said
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    return bytes;
}

}  // namespace archive

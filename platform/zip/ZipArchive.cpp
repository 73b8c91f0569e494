#include "platform/zip/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

std::optional<ZipArchive> ZipArchive::Open(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // libzip would open the path itself and wait on a FIFO; it gets a checked descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail(std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("Not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int code = 0;
    auto handle = std::make_unique<Handle>();
    handle->archive = zip_fdopen(fd, 0, &code);  // owns fd from here on success
    if (handle->archive == nullptr) {
        ::close(fd);
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return fail(text);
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

/*
 * Opens a zip archive read-only through libzip, lists its members once at open time, and reads a
 * member's bytes, whole or from the start. Open hands libzip a descriptor it has checked is a
 * regular file. It then records each entry's index, name, stated size, and whether its name ends
 * in a slash. Read refuses a member stated larger than the limit, then reads it to the end and one
 * byte further, so a wrong size or checksum shows; ReadStart reads only the first bytes. Handle
 * and MemberFile close their libzip objects on every way out.
 */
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
    // Fills error only when the caller passed one, and returns empty either way.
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
    // fstat on the open descriptor checks the very file that will be read, not a path that could
    // change in between.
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
        // libzip did not take fd on failure, so it was closed above; the code becomes text through
        // a temporary zip_error_t.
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
        // Entries libzip cannot stat, or that lack a name, are left out, so there may be fewer
        // members than count and index need not match position.
        if (zip_stat_index(handle->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0) {
            continue;
        }
        ZipMember member;
        member.index = i;
        member.name = stat.name;
        // An unknown size counts as 0. Read then accepts the member, and a non-empty member fails
        // as having more bytes than stated.
        member.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        member.isFolder = !member.name.empty() && member.name.back() == '/';
        members.push_back(std::move(member));
    }
    return ZipArchive(std::move(handle), std::move(members));
}

std::optional<std::vector<std::uint8_t>> ZipArchive::Read(const ZipMember& member,
                                                          std::uint64_t limit,
                                                          std::string* error) const {
    // The limit is checked against the stated size first; ReadUpTo then makes sure the true size
    // matches it.
    if (member.size > limit) {
        if (error != nullptr) {
            *error = std::to_string(member.size) + " bytes, more than " + std::to_string(limit);
        }
        return std::nullopt;
    }
    return ReadUpTo(member, member.size, true, error);
}

std::optional<std::vector<std::uint8_t>> ZipArchive::ReadStart(const ZipMember& member,
                                                               std::uint64_t count,
                                                               std::string* error) const {
    // count is capped at the stated size: asking for 4096 bytes of a 100-byte member reads at most
    // 100.
    return ReadUpTo(member, std::min(count, member.size), false, error);
}

// Reads `count` bytes of the member; with `whole`, also reads on to its end, so that libzip
// checks the checksum and a member longer than stated is found.
std::optional<std::vector<std::uint8_t>> ZipArchive::ReadUpTo(const ZipMember& member,
                                                              std::uint64_t count, bool whole,
                                                              std::string* error) const {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (member.isFolder) {
        return fail("a folder");
    }
    // MemberFile closes the member on every return below.
    MemberFile file{zip_fopen_index(handle_->archive, static_cast<zip_uint64_t>(member.index), 0)};
    if (file.file == nullptr) {
        return fail(zip_strerror(handle_->archive));
    }
    // Reserved, not filled: a stated size that lies costs no memory until bytes arrive.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> chunk(65536);
    while (bytes.size() < count) {
        const auto wanted = std::min<std::uint64_t>(chunk.size(), count - bytes.size());
        // zip_fread may give fewer bytes than asked, so the loop keeps reading until count or the
        // end of the data.
        const zip_int64_t n = zip_fread(file.file, chunk.data(), wanted);
        if (n < 0) {
            return fail(zip_file_strerror(file.file));  // damaged data, a wrong checksum
        }
        // An end before count makes Read fail below, while ReadStart returns the shorter bytes.
        if (n == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    const std::uint64_t got = bytes.size();
    if (!whole) {
        return bytes;
    }
    // One byte more than stated must not come, and the end must be read for the checksum.
    std::uint8_t extra = 0;
    // The extra read happens only when count was reached. With 100 stated, 100 read and 1 more
    // arriving, the error is "more bytes than the 100 the archive states".
    const zip_int64_t more = got == count ? zip_fread(file.file, &extra, 1) : 0;
    if (more < 0) {
        return fail(zip_file_strerror(file.file));
    }
    if (got != count || more > 0) {
        return fail(std::string(more > 0 ? "more" : "fewer") + " bytes than the " +
                    std::to_string(member.size) + " the archive states");
    }
    return bytes;
}

}  // namespace archive

#pragma once
// Reading members of a zip archive into memory, in archive order, with libzip.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace archive {

struct ZipMember {
    std::int64_t index = 0;
    std::string name;        // as stored, folders separated by "/"
    std::uint64_t size = 0;  // uncompressed, as the archive states it
    bool isFolder = false;
};

class ZipArchive {
public:
    // nullopt when the file is not a readable zip archive; `error` (when given) then says
    // why, in the system's or libzip's words ("Not a zip archive"). Only a regular file is
    // opened: a FIFO or a device is refused at once instead of waited on.
    static std::optional<ZipArchive> Open(const std::string& path, std::string* error = nullptr);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const std::vector<ZipMember>& Members() const { return members_; }
    // The member's bytes, exactly as many as the archive states. nullopt when its stated
    // size passes `limit` (so that no archive can make us allocate without bound) or when it
    // is damaged: a failed read, a wrong checksum, more or fewer bytes than stated. `error`
    // (when given) then says why ("CRC error").
    std::optional<std::vector<std::uint8_t>> Read(const ZipMember& member, std::uint64_t limit,
                                                  std::string* error = nullptr) const;
    // The member's first `count` bytes (all of them when it is shorter); nullopt when they
    // cannot be read, `error` saying why. The checksum covers the whole member and is not
    // checked here.
    std::optional<std::vector<std::uint8_t>> ReadStart(const ZipMember& member, std::uint64_t count,
                                                       std::string* error = nullptr) const;

private:
    struct Handle;
    std::optional<std::vector<std::uint8_t>> ReadUpTo(const ZipMember& member, std::uint64_t count,
                                                      bool whole, std::string* error) const;
    explicit ZipArchive(std::unique_ptr<Handle> handle, std::vector<ZipMember> members);

    std::unique_ptr<Handle> handle_;
    std::vector<ZipMember> members_;
};

}  // namespace archive

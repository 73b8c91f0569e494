#pragma once
// A file opened for one operation, with positioned reads and writes. Failures throw
// FileError carrying the system's own text ("No space left on device").

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

namespace cdg {

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// Random access to bytes, from a file or from memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to out.size() bytes at offset; fewer at the end of the data.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

class BinaryFile final : public ByteSource {
public:
    static BinaryFile OpenRead(const std::filesystem::path& path);
    // Creates the file, or empties an existing one, for reading and writing.
    static BinaryFile Create(const std::filesystem::path& path);
    // Opens an existing file for reading and writing without emptying it.
    static BinaryFile OpenWrite(const std::filesystem::path& path);

    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    ~BinaryFile() override;

    std::uint64_t Size() const override;
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void Append(std::span<const std::uint8_t> bytes);
    // Closes now and reports a failed close; the destructor closes silently.
    void Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    BinaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    static BinaryFile Open(const std::filesystem::path& path, int flags);

    int fd_ = -1;
    std::filesystem::path path_;
};

// True for an existing regular file (a folder does not count).
bool IsExistingFile(const std::filesystem::path& path);

}  // namespace cdg

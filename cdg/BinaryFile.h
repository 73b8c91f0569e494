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
    // Only a regular file opens for reading: a FIFO, device, socket or folder throws at
    // once instead of blocking a read.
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

// The text of a refused input that is not a regular file (a folder, FIFO, device or socket).
inline constexpr const char* NotRegularFileMessage = "Not a regular file";

// Throws FileError unless the path is a regular file this user can read: the system's
// reason ("No such file or directory", "Permission denied") or NotRegularFileMessage,
// after the path and ": ". Never blocks, even on a FIFO.
void CheckInputFile(const std::filesystem::path& path);

}  // namespace cdg

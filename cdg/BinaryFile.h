#pragma once
// A file opened for one operation, with positioned reads and writes. Failures throw
// FileError carrying the system's own text ("No space left on device").

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cdg {

class FileError : public std::runtime_error {
public:
    // `code` is the errno behind a system failure, 0 for the program's own refusals;
    // `path` the file it happened to, when known. The message is the system's text alone.
    explicit FileError(const std::string& message, int code = 0, std::filesystem::path path = {})
        : std::runtime_error(message), code_(code), path_(std::move(path)) {}
    int Code() const { return code_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    int code_;
    std::filesystem::path path_;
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
    // Appends at the end. Appends are gathered and go out AppendBlockBytes at a time, so a
    // track written pack by pack costs one system call per block, not one per pack.
    void Append(std::span<const std::uint8_t> bytes);
    // Makes the file at least `size` bytes long; the new bytes read as zeros.
    void Extend(std::uint64_t size);
    // Writes out what Append gathered, then flushes the file to the disk.
    void Sync();
    // Closes now and reports a failed write or close; the destructor closes silently.
    void Close();

    const std::filesystem::path& Path() const { return path_; }
    // The descriptor, for the file's owner (see ReplacingFile); -1 once closed.
    int Descriptor() const { return fd_; }

    static constexpr std::size_t AppendBlockBytes = 65536;

private:
    BinaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    static BinaryFile Open(const std::filesystem::path& path, int flags);
    friend class ReplacingFile;
    // Writes the gathered appends; every other operation sees the whole file after it.
    void Flush() const;
    void WriteAll(std::uint64_t offset, std::span<const std::uint8_t> bytes) const;

    int fd_ = -1;
    std::filesystem::path path_;
    // Appended bytes not yet written, which belong at pendingOffset_.
    mutable std::vector<std::uint8_t> pending_;
    mutable std::uint64_t pendingOffset_ = 0;
};

// True for an existing regular file (a folder does not count).
bool IsExistingFile(const std::filesystem::path& path);

// The text of a refused input that is not a regular file (a folder, FIFO, device or socket).
inline constexpr const char* NotRegularFileMessage = "Not a regular file";

// A file error as a message box shows it: the text, then the file on a line of its own.
std::string MessageWithPath(const FileError& error);

// A write past the limit on file sizes (ulimit -f) then fails with EFBIG, "File too large",
// and is reported like a full disk, instead of the signal ending the program without a
// word. Every program that writes files calls this first.
void IgnoreFileSizeSignal();

// Throws FileError unless the path is a regular file this user can read: the system's
// reason ("No such file or directory", "Permission denied") or NotRegularFileMessage.
// Never blocks, even on a FIFO.
void CheckInputFile(const std::filesystem::path& path);

}  // namespace cdg

/*
 * Lists a zip's members from its central directory without opening any member. ReadZipDirectory
 * reads the file's tail into a Window, and FindEnd finds the end record in it. A zip64 locator
 * just before that record points to a zip64 end record, whose counts and offsets replace the
 * classic ones. The directory is then taken from the tail, or read on its own, and ParseEntry
 * decodes each entry in turn. Every failure returns a ZipDirectory holding only a problem string,
 * built by Problem.
 */
#include "library/ZipDirectory.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include "library/NameEncoding.h"

namespace library {
namespace {

// Record signatures as U32 reads them: little-endian, from the first four bytes of each record.
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t Zip64EndSignature = 0x06064b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t EntrySignature = 0x02014b50;
constexpr std::uint32_t LocalSignature = 0x04034b50;
// Sizes of the fixed parts of each record, before any variable-length name, extra field or
// comment.
constexpr std::size_t EndBytes = 22;
constexpr std::size_t Zip64EndBytes = 56;
constexpr std::size_t Zip64LocatorBytes = 20;
constexpr std::size_t EntryBytes = 46;
constexpr std::size_t LocalBytes = 30;
// The largest comment length the end record's 16-bit field can give.
constexpr std::size_t MaxCommentBytes = 65535;
// The first read: the end record and, in a zip of a few members, the directory too (two
// members with names of a hundred letters take 314 bytes).
constexpr std::size_t FirstReadBytes = 1024;

// A buffer whose bytes are not set before they are read into.
class Bytes {
public:
    // The buffer is replaced only when it grows, and its old content is lost then. A shrink keeps
    // the allocation: resize(1024) then resize(4) keeps capacity 1024 with size 4.
    void resize(std::size_t size) {
        if (size > capacity_) {
            data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
            capacity_ = size;
        }
        size_ = size;
    }
    std::size_t size() const { return size_; }
    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    // The span covers size_ bytes, which is what ReadAt is asked to fill.
    operator std::span<std::uint8_t>() { return {data_.get(), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Little-endian reads; the caller must already know the bytes lie within its buffer.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}
std::uint64_t U64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

// The bytes at [offset, offset + size) of the file, read whole or not at all.
bool ReadExactly(const cdg::ByteSource& file, std::uint64_t offset, std::size_t size, Bytes& out) {
    // A short read gives false, which callers report as a truncated zip.
    out.resize(size);
    return file.ReadAt(offset, out) == size;
}

// A window of the file held in memory: [start, start + bytes.size()).
struct Window {
    std::uint64_t start = 0;
    Bytes bytes;

    // The subtraction happens only after offset >= start, and size is compared against the room
    // left rather than against offset + size, so nothing overflows. With start 1000 and 1024
    // bytes, Holds(2000, 22) is true (22 <= 24) and Holds(2010, 22) is false (22 > 14).
    bool Holds(std::uint64_t offset, std::uint64_t size) const {
        return offset >= start && offset - start <= bytes.size() &&
               size <= bytes.size() - (offset - start);
    }
    // Valid only after Holds has accepted the same offset.
    const std::uint8_t* At(std::uint64_t offset) const { return bytes.data() + (offset - start); }
};

// The position of the end record in the window: the last signature whose comment ends
// within the file.
std::optional<std::uint64_t> FindEnd(const Window& tail) {
    if (tail.bytes.size() < EndBytes) {
        return std::nullopt;
    }
    // Scans backwards from the last place where 22 bytes fit, so the signature nearest the end
    // wins. Testing at-- > 0 lets offset 0 be checked without unsigned wrap. With 1024 bytes, the
    // first position tried is 1002.
    for (std::size_t at = tail.bytes.size() - EndBytes + 1; at-- > 0;) {
        const std::uint8_t* p = tail.bytes.data() + at;
        // The window always ends at the end of the file, so the comment length must reach no
        // further than the bytes after the signature. A signature-like pattern whose stated
        // comment would run past the file is skipped.
        if (U32(p) == EndSignature && EndBytes + U16(p + 20) <= tail.bytes.size() - at) {
            return tail.start + at;
        }
    }
    return std::nullopt;
}

// 64-bit fields so that either the classic or the zip64 end record fits.
struct EndRecord {
    std::uint64_t entries = 0;
    std::uint64_t directorySize = 0;
    std::uint64_t directoryOffset = 0;
    std::uint32_t disk = 0;
    std::uint32_t directoryDisk = 0;
};

// The fields of the zip64 extra block, present only where the directory entry holds
// 0xFFFFFFFF; a block too short for them leaves the rest as they were.
void ReadZip64Extra(std::span<const std::uint8_t> extra, ZipEntry& entry, bool wideSize,
                    bool wideCompressed, bool wideOffset) {
    std::size_t at = 0;
    // Fields appear in this order, and only those flagged take 8 bytes. When only wideOffset is
    // set, the offset comes from bytes 0 to 7.
    std::uint64_t* const fields[] = {wideSize ? &entry.size : nullptr,
                                     wideCompressed ? &entry.compressedSize : nullptr,
                                     wideOffset ? &entry.localOffset : nullptr};
    for (std::uint64_t* field : fields) {
        if (field == nullptr) {
            continue;
        }
        // A block too short for the next flagged field leaves that field and the ones after it at
        // 0xFFFFFFFF.
        if (at + 8 > extra.size()) {
            return;
        }
        *field = U64(extra.data() + at);
        at += 8;
    }
}

// The name the Info-ZIP Unicode path block gives, when it belongs to the stored name.
std::optional<std::string> UnicodePath(std::span<const std::uint8_t> extra,
                                       std::span<const std::uint8_t> storedName) {
    // The block holds a version byte of 1, then the CRC-32 of the stored name, then the UTF-8
    // name. A CRC that does not match means the block describes another name, and it is ignored.
    if (extra.size() < 5 || extra[0] != 1) {
        return std::nullopt;
    }
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, storedName.data(), static_cast<uInt>(storedName.size())));
    if (U32(extra.data() + 1) != crc) {
        return std::nullopt;
    }
    std::string name(extra.begin() + 5, extra.end());
    // Invalid UTF-8 gives nullopt, so the caller falls back to DecodeZipName.
    return IsValidUtf8(name) ? std::optional<std::string>(std::move(name)) : std::nullopt;
}

// One directory entry at `p` with `available` bytes; its length, or 0 when it is damaged.
std::size_t ParseEntry(const std::uint8_t* p, std::size_t available, ZipEntry& entry) {
    if (available < EntryBytes || U32(p) != EntrySignature) {
        return 0;
    }
    // The high byte of "version made by" names the host system; DecodeZipName uses it to choose
    // how to read the stored name.
    const std::uint8_t madeBy = p[5];
    entry.flags = U16(p + 8);
    entry.method = U16(p + 10);
    entry.crc = U32(p + 16);
    entry.compressedSize = U32(p + 20);
    entry.size = U32(p + 24);
    const std::size_t nameBytes = U16(p + 28);
    const std::size_t extraBytes = U16(p + 30);
    const std::size_t commentBytes = U16(p + 32);
    entry.localOffset = U32(p + 42);
    // At most 46 + 3 × 65535 bytes, so the sum cannot overflow.
    const std::size_t length = EntryBytes + nameBytes + extraBytes + commentBytes;
    if (length > available) {
        return 0;
    }
    const std::span<const std::uint8_t> name(p + EntryBytes, nameBytes);
    const bool wideSize = entry.size == 0xFFFFFFFF;
    const bool wideCompressed = entry.compressedSize == 0xFFFFFFFF;
    const bool wideOffset = entry.localOffset == 0xFFFFFFFF;
    std::optional<std::string> unicodeName;
    // Each extra block is a 2-byte id and a 2-byte size, followed by that many bytes.
    for (std::size_t at = 0; at + 4 <= extraBytes;) {
        const std::uint8_t* block = p + EntryBytes + nameBytes + at;
        const std::uint16_t id = U16(block);
        const std::size_t size = U16(block + 2);
        if (at + 4 + size > extraBytes) {
            break;  // a damaged extra field is ignored, as other readers do
        }
        const std::span<const std::uint8_t> data(block + 4, size);
        if (id == 0x0001) {
            ReadZip64Extra(data, entry, wideSize, wideCompressed, wideOffset);
        } else if (id == 0x7075) {
            // When several such blocks appear, the last one decides.
            unicodeName = UnicodePath(data, name);
        }
        at += 4 + size;
    }
    // Without a zip64 block the 0xFFFFFFFF values stand as they are; the offset check of
    // the caller refuses what cannot be.
    const std::string_view stored(reinterpret_cast<const char*>(name.data()), name.size());
    entry.name = unicodeName ? *unicodeName : DecodeZipName(stored, madeBy);
    return length;
}

// A result with no entries and the given reason.
ZipDirectory Problem(std::string problem) {
    ZipDirectory directory;
    directory.problem = std::move(problem);
    return directory;
}

// Why a file without an end record is not a zip: one that begins as a zip was cut short.
ZipDirectory NoEndRecord(const cdg::ByteSource& file) {
    Bytes head;
    // A file shorter than 4 bytes fails the read and counts as not a zip.
    if (ReadExactly(file, 0, 4, head) && U32(head.data()) == LocalSignature) {
        return Problem("truncated zip");
    }
    return Problem("not a zip archive");
}

}  // namespace

// The order matters: the end record, then the zip64 override, then disk, bounds, size and count
// checks, and only then the directory read. No allocation is driven by an unchecked value.
ZipDirectory ReadZipDirectory(const cdg::ByteSource& file) {
    const std::uint64_t fileSize = file.Size();
    if (fileSize == 0) {
        return Problem("empty file");
    }
    Window tail;
    // The first read takes up to 1024 bytes from the end, or the whole file if it is shorter.
    const auto firstBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, FirstReadBytes));
    tail.start = fileSize - firstBytes;
    if (!ReadExactly(file, tail.start, firstBytes, tail.bytes)) {
        return Problem("truncated zip");
    }
    std::optional<std::uint64_t> endAt = FindEnd(tail);
    // When the first window already started at 0, the whole file has been searched, so a wider
    // read could find nothing new. The wide read is 22 + 65535 + 20 = 65577 bytes, so the zip64
    // locator before a record with the longest comment is still in the window.
    if (!endAt && tail.start > 0) {
        // A long archive comment: read as far back as the longest one reaches.
        const auto wide = static_cast<std::size_t>(
            std::min<std::uint64_t>(fileSize, EndBytes + MaxCommentBytes + Zip64LocatorBytes));
        tail.start = fileSize - wide;
        if (!ReadExactly(file, tail.start, wide, tail.bytes)) {
            return Problem("truncated zip");
        }
        endAt = FindEnd(tail);
    }
    if (!endAt) {
        return NoEndRecord(file);
    }
    // Classic fields: this disk, the directory's disk, the total entries, the directory size and
    // the directory offset.
    const std::uint8_t* end = tail.At(*endAt);
    EndRecord record;
    record.disk = U16(end + 4);
    record.directoryDisk = U16(end + 6);
    record.entries = U16(end + 10);
    record.directorySize = U32(end + 12);
    record.directoryOffset = U32(end + 16);
    // The directory must end at or before this offset.
    std::uint64_t directoryEnd = *endAt;
    // The locator lies just before the end record; the check for at least 20 bytes keeps the
    // subtraction from wrapping. Its bytes 8 to 15 give the zip64 end record's offset.
    if (*endAt >= Zip64LocatorBytes && tail.Holds(*endAt - Zip64LocatorBytes, Zip64LocatorBytes) &&
        U32(tail.At(*endAt - Zip64LocatorBytes)) == Zip64LocatorSignature) {
        const std::uint64_t recordAt = U64(tail.At(*endAt - Zip64LocatorBytes) + 8);
        Bytes zip64;
        const std::uint8_t* p = nullptr;
        if (tail.Holds(recordAt, Zip64EndBytes)) {
            p = tail.At(recordAt);
        } else if (recordAt <= fileSize - Zip64EndBytes && fileSize >= Zip64EndBytes &&
                   ReadExactly(file, recordAt, Zip64EndBytes, zip64)) {
            p = zip64.data();
        }
        if (p == nullptr || U32(p) != Zip64EndSignature) {
            return Problem("damaged zip: no zip64 end record where its locator points");
        }
        record.disk = U32(p + 16);
        record.directoryDisk = U32(p + 20);
        record.entries = U64(p + 32);
        record.directorySize = U64(p + 40);
        record.directoryOffset = U64(p + 48);
        // With zip64 the directory must end before the zip64 end record.
        directoryEnd = recordAt;
    }
    if (record.disk != 0 || record.directoryDisk != 0) {
        return Problem("split zip (one part of several)");
    }
    // Written without overflowing additions. With offset 100, size 50 and an end at 140, 50 > 40,
    // so the zip is refused.
    if (record.directoryOffset > directoryEnd ||
        record.directorySize > directoryEnd - record.directoryOffset) {
        return Problem("truncated zip");
    }
    // Checked before any allocation is sized by this value.
    if (record.directorySize > MaxDirectoryBytes) {
        return Problem("central directory too large");
    }
    // Each entry takes at least 46 bytes, so a 460-byte directory holds at most 10. This also
    // bounds the reserve below.
    if (record.entries > record.directorySize / EntryBytes) {
        return Problem("damaged zip: more members than the central directory holds");
    }
    Window directory;
    const std::uint8_t* at = nullptr;
    // In a small zip the first read already holds the directory, so no second read is needed.
    if (tail.Holds(record.directoryOffset, record.directorySize)) {
        at = tail.At(record.directoryOffset);
    } else {
        directory.start = record.directoryOffset;
        if (!ReadExactly(file, record.directoryOffset,
                         static_cast<std::size_t>(record.directorySize), directory.bytes)) {
            return Problem("truncated zip");
        }
        at = directory.bytes.data();
    }
    ZipDirectory result;
    result.entries.reserve(static_cast<std::size_t>(record.entries));
    // Shrinks with each entry and is passed as available, so no entry can run past the directory.
    auto left = static_cast<std::size_t>(record.directorySize);
    for (std::uint64_t i = 0; i < record.entries; ++i) {
        ZipEntry entry;
        const std::size_t length = ParseEntry(at, left, entry);
        if (length == 0) {
            return Problem("damaged zip: a bad central directory entry");
        }
        // A 30-byte local header must fit before the directory. With a directory at 1000, an
        // offset of 980 leaves 20 bytes and is refused. An unresolved 0xFFFFFFFF offset fails here
        // too.
        if (entry.localOffset > record.directoryOffset ||
            record.directoryOffset - entry.localOffset < LocalBytes) {
            return Problem("damaged zip: a member lies outside the file");
        }
        at += length;
        left -= length;
        result.entries.push_back(std::move(entry));
    }
    return result;
}

// MethodName(8) gives "Deflate (method 8)"; an unlisted value such as 50 gives just "method 50".
std::string MethodName(std::uint16_t method) {
    const char* name = nullptr;
    switch (method) {
        case 0:
            name = "Stored";
            break;
        case 1:
            name = "Shrink";
            break;
        case 6:
            name = "Implode";
            break;
        case 8:
            name = "Deflate";
            break;
        case 9:
            name = "Deflate64";
            break;
        case 12:
            name = "BZIP2";
            break;
        case 14:
            name = "LZMA";
            break;
        case 93:
            name = "Zstandard";
            break;
        case 95:
            name = "XZ";
            break;
        case 96:
            name = "JPEG";
            break;
        case 97:
            name = "WavPack";
            break;
        case 98:
            name = "PPMd";
            break;
        case 99:
            name = "AES";
            break;
        default:
            break;
    }
    const std::string number = "method " + std::to_string(method);
    return name != nullptr ? std::string(name) + " (" + number + ")" : number;
}

}  // namespace library

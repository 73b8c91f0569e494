/*
 * Builds zip archives in memory from items whose stored bytes, CRC, sizes, method and flags the
 * caller sets directly, and MakeZip writes them into the headers unchanged. StoredItem and
 * DeflatedItem fill an item from plain bytes. DeflatedItem replaces the stored bytes with raw
 * deflate output and sets method 8. MakeZip writes every local header and its member first, then
 * the central directory pointing back at the recorded offsets, then the end records. Every
 * multi-byte field goes through the little-endian Put helpers.
 */
#pragma once
// Zip archives written byte by byte, so that a test or the benchmark library can hold
// exactly what it needs: names in any encoding, any method number, the encryption flag,
// zip64 records, comments. Header only; needs zlib.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ZipItem {
    std::string name;                  // the bytes stored as its name
    std::vector<std::uint8_t> stored;  // the member's bytes as they lie in the archive
    // CRC-32 of the uncompressed bytes; MakeZip copies it as given, so a wrong value gives an
    // archive with a bad checksum.
    std::uint32_t crc = 0;
    std::uint64_t size = 0;  // uncompressed
    // Written as given: 0 for stored, 8 as DeflatedItem sets it, and any other number goes into
    // both headers unchanged.
    std::uint16_t method = 0;
    std::uint16_t flags = 0;          // 1: encrypted, 0x800: UTF-8 name
    std::uint8_t madeBy = 0;          // host: 0 MS-DOS, 3 Unix
    // Only the central directory carries these bytes; in the zip64 layout the zip64 block is
    // appended after them, and the local header never holds them.
    std::vector<std::uint8_t> extra;  // the central directory's extra field
};

struct ZipLayout {
    bool zip64 = false;  // zip64 end records and zip64 sizes for every member
    // Written after the end-of-central-directory record, behind a 16-bit length.
    std::string comment;
};

// zlib's crc32 started from 0 over the whole vector, with the length cast to uInt.
inline std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Method 0 with the stored bytes equal to the input, so the compressed and uncompressed sizes
// match; flags and madeBy stay 0.
inline ZipItem StoredItem(std::string name, const std::vector<std::uint8_t>& bytes) {
    ZipItem item;
    item.name = std::move(name);
    item.stored = bytes;
    item.crc = Crc32(bytes);
    item.size = bytes.size();
    return item;
}

// Raw deflate, as zips hold it.
inline std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes) {
    z_stream stream{};
    // Negative window bits (-15) make zlib write no zlib header or Adler-32 trailer; the level is
    // 6 and the memory level 8.
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer for the worst case, so the single Z_FINISH call below has room
    // to finish the stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Shrinks the buffer to the bytes actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Keeps the CRC and size of the uncompressed input from StoredItem and replaces only the stored
// bytes and the method.
inline ZipItem DeflatedItem(std::string name, const std::vector<std::uint8_t>& bytes) {
    ZipItem item = StoredItem(std::move(name), bytes);
    item.stored = Deflate(bytes);
    item.method = 8;
    return item;
}

namespace zipmaker {

// Little-endian, low 16 bits only: 0x1234 gives 0x34 then 0x12, and any higher bits are dropped.
inline void Put16(std::vector<std::uint8_t>& out, std::uint64_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Low half first, so 0x04034b50 comes out as 50 4b 03 04.
inline void Put32(std::vector<std::uint8_t>& out, std::uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}
inline void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}
// Copies the string's bytes as they are, with no terminator or length.
inline void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace zipmaker

inline std::vector<std::uint8_t> MakeZip(const std::vector<ZipItem>& items,
                                         const ZipLayout& layout = {}) {
    using namespace zipmaker;
    std::vector<std::uint8_t> zip;
    // Offset of each local header, in item order, for the central directory's offset field or its
    // zip64 extra.
    std::vector<std::uint64_t> offsets;
    for (const ZipItem& item : items) {
        offsets.push_back(zip.size());
        Put32(zip, 0x04034b50);
        // Version needed to extract: 45 when zip64 records are written, otherwise 20.
        Put16(zip, layout.zip64 ? 45 : 20);
        Put16(zip, item.flags);
        Put16(zip, item.method);
        Put32(zip, 0);  // time and date
        Put32(zip, item.crc);
        // In the zip64 layout both 32-bit sizes are 0xFFFFFFFF, which sends readers to the zip64
        // extra field written below.
        Put32(zip, layout.zip64 ? 0xFFFFFFFF : item.stored.size());
        Put32(zip, layout.zip64 ? 0xFFFFFFFF : item.size);
        Put16(zip, item.name.size());
        // Extra length 20: a 4-byte header (id 1, size 16) plus two 64-bit sizes.
        Put16(zip, layout.zip64 ? 20 : 0);
        PutText(zip, item.name);
        if (layout.zip64) {
            Put16(zip, 1);
            Put16(zip, 16);
            // The zip64 extra lists the uncompressed size before the compressed one, the reverse
            // of the 32-bit fields above.
            Put64(zip, item.size);
            Put64(zip, item.stored.size());
        }
        zip.insert(zip.end(), item.stored.begin(), item.stored.end());
    }
    // The central directory begins right after the last member's data.
    const std::uint64_t directoryAt = zip.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ZipItem& item = items[i];
        // Copied so the zip64 block can be appended without changing the caller's item.
        std::vector<std::uint8_t> extra = item.extra;
        if (layout.zip64) {
            Put16(extra, 1);
            // 24 bytes: uncompressed size, compressed size and local header offset, the three
            // fields set to 0xFFFFFFFF below.
            Put16(extra, 24);
            Put64(extra, item.size);
            Put64(extra, item.stored.size());
            Put64(extra, offsets[i]);
        }
        Put32(zip, 0x02014b50);
        // The high byte is the host from madeBy and the low byte is version 45, so madeBy 3 gives
        // 0x032D.
        Put16(zip, (static_cast<std::uint16_t>(item.madeBy) << 8) | 45);
        Put16(zip, layout.zip64 ? 45 : 20);
        Put16(zip, item.flags);
        Put16(zip, item.method);
        Put32(zip, 0);
        Put32(zip, item.crc);
        Put32(zip, layout.zip64 ? 0xFFFFFFFF : item.stored.size());
        Put32(zip, layout.zip64 ? 0xFFFFFFFF : item.size);
        Put16(zip, item.name.size());
        Put16(zip, extra.size());
        Put16(zip, 0);  // comment
        Put16(zip, 0);  // disk
        Put16(zip, 0);  // internal attributes
        Put32(zip, 0);  // external attributes
        Put32(zip, layout.zip64 ? 0xFFFFFFFF : offsets[i]);
        PutText(zip, item.name);
        zip.insert(zip.end(), extra.begin(), extra.end());
    }
    // Length of the whole central directory, which both end records need.
    const std::uint64_t directoryBytes = zip.size() - directoryAt;
    if (layout.zip64) {
        // Position of the zip64 end record, which the locator written after it points to.
        const std::uint64_t recordAt = zip.size();
        Put32(zip, 0x06064b50);
        // Size of the record counted after this field: 2+2+4+4+8+8+8+8 = 44 bytes, with no
        // extensible data.
        Put64(zip, 44);
        Put16(zip, 45);
        Put16(zip, 45);
        Put32(zip, 0);
        Put32(zip, 0);
        Put64(zip, items.size());
        Put64(zip, items.size());
        Put64(zip, directoryBytes);
        Put64(zip, directoryAt);
        // Zip64 locator: disk 0, the record's offset, one disk in total.
        Put32(zip, 0x07064b50);
        Put32(zip, 0);
        Put64(zip, recordAt);
        Put32(zip, 1);
    }
    Put32(zip, 0x06054b50);
    // Both disk numbers are 0, since everything is on one disk.
    Put16(zip, 0);
    Put16(zip, 0);
    // 0xFFFF counts and a 0xFFFFFFFF size and offset send zip64-aware readers to the zip64 record.
    Put16(zip, layout.zip64 ? 0xFFFF : items.size());
    Put16(zip, layout.zip64 ? 0xFFFF : items.size());
    Put32(zip, layout.zip64 ? 0xFFFFFFFF : directoryBytes);
    Put32(zip, layout.zip64 ? 0xFFFFFFFF : directoryAt);
    Put16(zip, layout.comment.size());
    PutText(zip, layout.comment);
    return zip;
}

}  // namespace testing_support

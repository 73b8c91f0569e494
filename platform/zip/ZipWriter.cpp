/*
 * Builds a zip archive entirely in memory with libzip. An empty, growable buffer source is opened
 * as a new archive. Each member is added as a buffer source over the caller's bytes, with its own
 * compression method. Closing the archive writes the whole archive into that buffer. The extra
 * reference taken on the buffer keeps it alive past the close, so its bytes can be read back and
 * copied into the returned vector, and the Buffer guard drops that reference on every exit, thrown
 * or not.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace archive {

namespace {

// The reason is copied into a std::string before throwing, so the message no longer depends on the
// libzip error.
[[noreturn]] void Fail(zip_error_t* error) {
    const std::string reason = zip_error_strerror(error);
    throw std::runtime_error("Could not make the zip archive: " + reason);
}

// The buffer source the archive is written to; kept after the archive closes.
struct Buffer {
    zip_source_t* source = nullptr;
    ~Buffer() {
        if (source != nullptr) {
            zip_source_free(source);
        }
    }
};

}  // namespace

std::vector<std::uint8_t> MakeZipArchive(std::span<const ZipInput> members) {
    zip_error_t error;
    zip_error_init(&error);
    Buffer buffer;
    buffer.source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer.source == nullptr) {
        Fail(&error);
    }
    zip_t* zip = zip_open_from_source(buffer.source, ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        Fail(&error);
    }
    zip_source_keep(buffer.source);  // the archive's close would free it otherwise
    for (const ZipInput& member : members) {
        // With a zero free flag, libzip neither copies nor frees these bytes. It reads them only
        // when zip_close writes the archive, so every member's span must stay valid until this
        // function returns.
        zip_source_t* data = zip_source_buffer(zip, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index =
            data == nullptr ? -1 : zip_file_add(zip, member.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // After a failed add the archive has not taken the data source, so it is freed here. The
        // reason text is copied before zip_discard releases the archive that owns it.
        if (index < 0) {
            if (data != nullptr) {
                zip_source_free(data);
            }
            zip_error_t* reason = zip_get_error(zip);
            const std::string text = zip_error_strerror(reason);
            zip_discard(zip);
            throw std::runtime_error("Could not make the zip archive: " + text);
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 member.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) {
        zip_error_t* reason = zip_get_error(zip);
        const std::string text = zip_error_strerror(reason);
        zip_discard(zip);
        throw std::runtime_error("Could not make the zip archive: " + text);
    }
    if (zip_source_is_deleted(buffer.source) || zip_source_open(buffer.source) != 0) {
        throw std::runtime_error("Could not make the zip archive: it holds nothing");
    }
    zip_source_seek(buffer.source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.source);
    zip_source_seek(buffer.source, 0, SEEK_SET);
    // A negative tell gives an empty vector here and is turned into the error below.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<zip_int64_t>(size, 0)));
    const zip_int64_t read = zip_source_read(buffer.source, bytes.data(), bytes.size());
    zip_source_close(buffer.source);
    if (size < 0 || read != size) {
        throw std::runtime_error("Could not make the zip archive: it could not be read back");
    }
    return bytes;
}

}  // namespace archive

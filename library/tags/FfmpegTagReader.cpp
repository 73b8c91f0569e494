/*
 * Reads artist and title through FFmpeg's demuxers, either from a path or from bytes in memory.
 * For memory, MemoryReader backs AVIO callbacks that read and seek through a span. Both ways open
 * an AVFormatContext with a capped probe size and hand it to TagsOf, which prefers container
 * metadata and falls back to stream metadata. Each context is closed before the function returns.
 */
#include "library/tags/FfmpegTagReader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

#include "cdg/BinaryFile.h"

namespace library {
namespace {

// What the demuxer may read of a file before it gives up: the tags come first.
constexpr int ProbeBytes = 1 << 20;

// A missing entry or value gives an empty string. With flags 0, av_dict_get matches keys without
// regard to case.
std::string Tag(const AVDictionary* tags, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : "";
}

// Tags of the container, else of its first stream that has them (Ogg keeps them there).
AudioTags TagsOf(const AVFormatContext* context) {
    // Each field is filled from the first stream that has it, independently, so artist and title
    // may come from different streams.
    AudioTags tags{Tag(context->metadata, "artist"), Tag(context->metadata, "title")};
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVDictionary* stream = context->streams[i]->metadata;
        if (tags.artist.empty()) {
            tags.artist = Tag(stream, "artist");
        }
        if (tags.title.empty()) {
            tags.title = Tag(stream, "title");
        }
    }
    return tags;
}

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::int64_t at = 0;
};

// With 100 bytes, at = 90 and a request of 65536 bytes, 10 bytes are copied. At the end,
// AVERROR_EOF is returned.
int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(reader->bytes.size()) - reader->at;
    if (left <= 0) {
        return AVERROR_EOF;
    }
    const int count = static_cast<int>(std::min<std::int64_t>(size, left));
    std::memcpy(buffer, reader->bytes.data() + reader->at, static_cast<std::size_t>(count));
    reader->at += count;
    return count;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<std::int64_t>(reader->bytes.size());
    if ((whence & AVSEEK_SIZE) != 0) {
        return size;
    }
    // Masking with 3 drops flags such as AVSEEK_FORCE from whence. A target exactly at the end is
    // allowed; one beyond it gets EINVAL.
    const std::int64_t base = (whence & 3) == SEEK_CUR   ? reader->at
                              : (whence & 3) == SEEK_END ? size
                                                         : 0;
    if (base + offset < 0 || base + offset > size) {
        return AVERROR(EINVAL);
    }
    reader->at = base + offset;
    return reader->at;
}

struct ContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

}  // namespace

std::optional<AudioTags> FfmpegTagReader::ReadFile(const std::string& path) {
    try {
        // Any check failure makes the file unreadable here and gives no tags.
        cdg::CheckInputFile(path);  // never a FIFO: opening one would wait
    } catch (const cdg::FileError&) {
        return std::nullopt;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) {
        return std::nullopt;
    }
    context->probesize = ProbeBytes;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) {
        // On failure avformat_open_input frees the context and sets the pointer to null, so no
        // guard may own it before this point.
        return std::nullopt;  // FFmpeg freed the context
    }
    const std::unique_ptr<AVFormatContext, ContextCloser> open(context);
    return TagsOf(context);
}

std::optional<AudioTags> FfmpegTagReader::ReadMemory(std::span<const std::uint8_t> bytes) {
    MemoryReader reader{bytes, 0};
    constexpr int BufferBytes = 65536;
    // FFmpeg may free and replace this buffer, so it must come from av_malloc and is later freed
    // through io->buffer.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(BufferBytes));
    if (buffer == nullptr) {
        return std::nullopt;
    }
    // No write callback, and the write flag is 0. The reader's address stays valid because every
    // context is freed before return.
    AVIOContext* io =
        avio_alloc_context(buffer, BufferBytes, 0, &reader, ReadPacket, nullptr, Seek);
    if (io == nullptr) {
        av_free(buffer);
        return std::nullopt;
    }
    std::optional<AudioTags> tags;
    AVFormatContext* context = avformat_alloc_context();
    if (context != nullptr) {
        // With pb set, no URL is opened. Closing the format context does not free a
        // caller-supplied pb, which is why io is freed separately below.
        context->pb = io;
        context->probesize = ProbeBytes;
        if (avformat_open_input(&context, nullptr, nullptr, nullptr) >= 0) {
            tags = TagsOf(context);
            avformat_close_input(&context);
        }
    }
    // Uses io->buffer rather than buffer, since FFmpeg may have swapped the buffer.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return tags;
}

}  // namespace library

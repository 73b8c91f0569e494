#include "platform/audio/SoundDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/FileSound.h"

namespace audio {
namespace {

constexpr int IoBufferBytes = 32768;
// Beyond what any recording uses; a header that claims more (or less) is damaged, and a
// resampler built for it would need gigabytes.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
constexpr int MaxChannels = 64;
// No real format's frame comes near this many samples (FLAC's largest is 65535); a damaged
// file must not make the decoder hand us gigabytes.
constexpr int MaxFrameSamples = 1 << 20;
// Frames are converted in slices of this many input samples, so buffers stay small.
constexpr int SliceSamples = 16384;

struct FormatCloser {
    void operator()(AVFormatContext* fmt) const { avformat_close_input(&fmt); }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct SwrCloser {
    void operator()(SwrContext* swr) const { swr_free(&swr); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct IoCloser {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);  // FFmpeg may have replaced the buffer we gave it
        avio_context_free(&io);
    }
};

}  // namespace

struct SoundDecoder::State {
    SoundBytes bytes;
    std::int64_t bytePosition = 0;
    // Bytes handed to FFmpeg since the stream last gave a packet (or since the open or the
    // last seek); at MaxBytesWithoutSound the image reads as ended.
    std::uint64_t bytesWithoutPacket = 0;
    int rate = 44100;

    std::unique_ptr<AVIOContext, IoCloser> io;  // outlives fmt
    std::unique_ptr<AVFormatContext, FormatCloser> fmt;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    std::unique_ptr<SwrContext, SwrCloser> swr;
    // What the resampler was made for: a stream may change these between frames (an MP3
    // may switch between mono and stereo).
    int swrFormat = -1;
    int swrRate = 0;
    int swrChannels = 0;
    std::unique_ptr<AVPacket, PacketCloser> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameCloser> frame{av_frame_alloc()};
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startTime = 0;

    // Converted frames not yet read.
    std::vector<float> left, right;
    std::size_t first = 0;
    bool demuxEnded = false;
    bool finished = false;
    // After a seek: output frames still to drop, or -1 until the first frame tells where
    // the seek landed; the target of that seek.
    std::int64_t dropFrames = 0;
    std::int64_t seekTarget = 0;
    bool seekFromStart = false;  // the container could not seek and was rewound
    std::vector<float> convertLeft, convertRight;

    std::size_t Buffered() const { return left.size() - first; }
};

namespace {

int ReadImage(void* opaque, std::uint8_t* buffer, int size) {
    auto& s = *static_cast<SoundDecoder::State*>(opaque);
    const auto total = static_cast<std::int64_t>(s.bytes->Size());
    const auto allowed = static_cast<std::int64_t>(MaxBytesWithoutSound - s.bytesWithoutPacket);
    const std::int64_t count = std::min({std::int64_t{size}, total - s.bytePosition, allowed});
    if (count <= 0) {
        return AVERROR_EOF;
    }
    const std::size_t got =
        s.bytes->ReadAt(static_cast<std::uint64_t>(s.bytePosition),
                        std::span<std::uint8_t>(buffer, static_cast<std::size_t>(count)));
    if (got == 0) {
        return AVERROR_EOF;
    }
    s.bytePosition += static_cast<std::int64_t>(got);
    s.bytesWithoutPacket += got;
    return static_cast<int>(got);
}

std::int64_t SeekImage(void* opaque, std::int64_t offset, int whence) {
    auto& s = *static_cast<SoundDecoder::State*>(opaque);
    const auto total = static_cast<std::int64_t>(s.bytes->Size());
    if (whence & AVSEEK_SIZE) {
        return total;
    }
    whence &= ~AVSEEK_FORCE;
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = s.bytePosition;
    } else if (whence == SEEK_END) {
        base = total;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    const std::int64_t target = base + offset;
    if (target < 0 || target > total) {
        return AVERROR(EINVAL);
    }
    s.bytePosition = target;
    return target;
}

// A container may name other files to read (a playlist, a concatenation list); a sound is
// one file, and FFmpeg opens nothing by name on our behalf.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// Opens the container and the decoder of its best audio stream. Every byte comes through our
// reader of the image.
bool OpenStreams(SoundDecoder::State& s, bool* containerRead) {
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return false;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferBytes));
    if (buffer == nullptr) {
        avformat_free_context(raw);
        return false;
    }
    s.bytePosition = 0;
    s.bytesWithoutPacket = 0;
    s.io.reset(avio_alloc_context(buffer, IoBufferBytes, 0, &s, ReadImage, nullptr, SeekImage));
    if (!s.io) {
        av_free(buffer);
        avformat_free_context(raw);
        return false;
    }
    raw->pb = s.io.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = RefuseNestedOpen;
    // The name only helps the format probe; with our reader set, FFmpeg does not open it.
    const std::string name = s.bytes->Name();
    // avformat_open_input frees the context itself when it fails.
    if (avformat_open_input(&raw, name.c_str(), nullptr, nullptr) < 0) {
        return false;
    }
    s.fmt.reset(raw);
    if (containerRead != nullptr) {
        *containerRead = true;
    }
    if (avformat_find_stream_info(s.fmt.get(), nullptr) < 0) {
        return false;
    }
    const AVCodec* codec = nullptr;
    s.stream = av_find_best_stream(s.fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (s.stream < 0 || codec == nullptr) {
        return false;
    }
    const AVStream* stream = s.fmt->streams[s.stream];
    s.codec.reset(avcodec_alloc_context3(codec));
    if (!s.codec || avcodec_parameters_to_context(s.codec.get(), stream->codecpar) < 0) {
        return false;
    }
    s.codec->max_samples = MaxFrameSamples;
    if (avcodec_open2(s.codec.get(), codec, nullptr) < 0 || s.codec->sample_rate < MinSampleRate ||
        s.codec->sample_rate > MaxSampleRate || s.codec->ch_layout.nb_channels <= 0 ||
        s.codec->ch_layout.nb_channels > MaxChannels) {
        return false;
    }
    s.timeBase = stream->time_base;
    s.startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Only the chosen stream is read.
    for (unsigned i = 0; i < s.fmt->nb_streams; ++i) {
        s.fmt->streams[i]->discard =
            static_cast<int>(i) == s.stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    return true;
}

// A resampler from the frame's own format to planar float stereo at the output rate.
bool PrepareResampler(SoundDecoder::State& s, const AVFrame& frame) {
    AVChannelLayout in{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_check(&frame.ch_layout) == 0) {
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0) {
        return false;
    }
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLTP, s.rate, &in,
                                         static_cast<AVSampleFormat>(frame.format),
                                         frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (made < 0 || raw == nullptr) {
        swr_free(&raw);
        return false;
    }
    s.swr.reset(raw);
    return swr_init(s.swr.get()) >= 0;
}

void Append(SoundDecoder::State& s, int frames) {
    s.left.insert(s.left.end(), s.convertLeft.begin(), s.convertLeft.begin() + frames);
    s.right.insert(s.right.end(), s.convertRight.begin(), s.convertRight.begin() + frames);
}

// Converts `count` input samples from `offset` of the frame (none: the resampler's tail).
void ConvertSlice(SoundDecoder::State& s, const AVFrame* frame, int offset, int count) {
    const int capacity = swr_get_out_samples(s.swr.get(), count) + 32;
    if (capacity <= 0) {
        return;
    }
    s.convertLeft.resize(static_cast<std::size_t>(capacity));
    s.convertRight.resize(static_cast<std::size_t>(capacity));
    std::uint8_t* out[2] = {reinterpret_cast<std::uint8_t*>(s.convertLeft.data()),
                            reinterpret_cast<std::uint8_t*>(s.convertRight.data())};
    std::array<const std::uint8_t*, MaxChannels> in{};
    if (frame != nullptr) {
        const auto format = static_cast<AVSampleFormat>(frame->format);
        const int bytes = av_get_bytes_per_sample(format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const int planes = planar ? frame->ch_layout.nb_channels : 1;
        const int step = planar ? bytes : bytes * frame->ch_layout.nb_channels;
        for (int p = 0; p < planes; ++p) {
            in[static_cast<std::size_t>(p)] =
                frame->extended_data[p] + static_cast<std::ptrdiff_t>(offset) * step;
        }
    }
    const int made =
        swr_convert(s.swr.get(), out, capacity, frame != nullptr ? in.data() : nullptr, count);
    if (made > 0) {
        Append(s, made);
    }
}

void ConvertWith(SoundDecoder::State& s, const AVFrame* frame) {
    if (frame == nullptr) {
        ConvertSlice(s, nullptr, 0, 0);
        return;
    }
    for (int offset = 0; offset < frame->nb_samples; offset += SliceSamples) {
        ConvertSlice(s, frame, offset, std::min(SliceSamples, frame->nb_samples - offset));
    }
}

// Converts one decoded frame (or, with none, what the resampler still holds).
void Convert(SoundDecoder::State& s, const AVFrame* frame) {
    if (frame != nullptr) {
        if (frame->nb_samples <= 0 || frame->extended_data == nullptr ||
            frame->sample_rate < MinSampleRate || frame->sample_rate > MaxSampleRate ||
            frame->ch_layout.nb_channels <= 0 || frame->ch_layout.nb_channels > MaxChannels) {
            return;
        }
        const bool same = s.swr && frame->format == s.swrFormat &&
                          frame->sample_rate == s.swrRate &&
                          frame->ch_layout.nb_channels == s.swrChannels;
        if (!same) {
            if (s.swr) {
                ConvertWith(s, nullptr);  // what the old resampler still holds
            }
            s.swr.reset();
            if (!PrepareResampler(s, *frame)) {
                s.swr.reset();
                return;
            }
            s.swrFormat = frame->format;
            s.swrRate = frame->sample_rate;
            s.swrChannels = frame->ch_layout.nb_channels;
        }
    }
    if (s.swr) {
        ConvertWith(s, frame);
    }
}

// Where a decoded frame starts, in output frames from the start of the sound; -1 unknown.
std::int64_t OutputFrameOf(const SoundDecoder::State& s, const AVFrame& frame) {
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE) {
        return -1;
    }
    return av_rescale_q(frame.best_effort_timestamp - s.startTime, s.timeBase,
                        AVRational{1, s.rate});
}

void ReceiveFrames(SoundDecoder::State& s) {
    for (;;) {
        const int received = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (received == AVERROR_EOF) {
            Convert(s, nullptr);  // the resampler's tail
            s.finished = true;
            return;
        }
        if (received < 0) {
            return;  // needs more input
        }
        if (s.dropFrames < 0) {
            const std::int64_t landed = OutputFrameOf(s, *s.frame);
            if (landed < 0) {
                s.dropFrames = s.seekFromStart ? s.seekTarget : 0;
            } else {
                s.dropFrames = std::max<std::int64_t>(s.seekTarget - landed, 0);
            }
        }
        Convert(s, s.frame.get());
        av_frame_unref(s.frame.get());
    }
}

// Reads and decodes one more packet of the stream, or ends the stream.
void DecodeMore(SoundDecoder::State& s) {
    if (s.demuxEnded) {
        ReceiveFrames(s);
        if (!s.finished) {
            s.finished = true;  // a decoder that never reports its end
        }
        return;
    }
    const int read = av_read_frame(s.fmt.get(), s.packet.get());
    if (read < 0) {
        s.demuxEnded = true;
        avcodec_send_packet(s.codec.get(), nullptr);
        ReceiveFrames(s);
        return;
    }
    if (s.packet->stream_index == s.stream) {
        s.bytesWithoutPacket = 0;
        // A damaged packet is skipped; the decoder goes on with the next one.
        if (avcodec_send_packet(s.codec.get(), s.packet.get()) == AVERROR(EAGAIN)) {
            ReceiveFrames(s);
            avcodec_send_packet(s.codec.get(), s.packet.get());
        }
        ReceiveFrames(s);
    }
    av_packet_unref(s.packet.get());
}

void ClearBuffered(SoundDecoder::State& s) {
    s.left.clear();
    s.right.clear();
    s.first = 0;
}

}  // namespace

void QuietFfmpegLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

SoundDecoder::SoundDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
SoundDecoder::~SoundDecoder() = default;

std::unique_ptr<SoundDecoder> SoundDecoder::OpenFile(const std::string& path, int rate) {
    std::shared_ptr<const FileSound> file = FileSound::Open(path);
    return file ? OpenMemory(std::move(file), rate) : nullptr;
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenMemory(SoundBytes bytes, int rate,
                                                       bool* containerRead) {
    QuietFfmpegLogs();
    if (containerRead != nullptr) {
        *containerRead = false;
    }
    if (!bytes || bytes->Size() == 0) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    state->rate = rate;
    if (!state->packet || !state->frame || !OpenStreams(*state, containerRead)) {
        return nullptr;
    }
    return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(state)));
}

int SoundDecoder::Rate() const {
    return state_->rate;
}

std::int64_t SoundDecoder::MeasureFrames(std::int64_t most) {
    State& s = *state_;
    const AVStream* stream = s.fmt->streams[s.stream];
    // A lossless decoder gives out exactly the samples the container counts.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(s.codec->codec_id);
    const bool lossless = descriptor != nullptr &&
                          (descriptor->props & AV_CODEC_PROP_LOSSLESS) != 0 &&
                          (descriptor->props & AV_CODEC_PROP_LOSSY) == 0;
    // PCM runs at a constant rate, so a length FFmpeg finds from the size and the bit rate
    // (when a WAV header says "to the end of the file") is exact too.
    const bool pcm = av_get_exact_bits_per_sample(s.codec->codec_id) > 0;
    const bool estimated = s.fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if (lossless && (!estimated || pcm) && stream->duration != AV_NOPTS_VALUE &&
        stream->duration > 0) {
        const std::int64_t stated =
            av_rescale_q(stream->duration, s.timeBase, AVRational{1, s.rate});
        return std::min(stated, most == INT64_MAX ? most : most + 1);
    }
    // A lossy stream's length as its container states it (or estimates it from the bit
    // rate) is not what its decoder gives out: encoders add a delay and padding that some
    // containers trim (gapless MP3, Opus) and others keep (AAC in MP4). Only decoding tells;
    // the samples are counted as they come, without converting them. MPEG audio (MP3, by
    // far the most common) is the exception: every packet decodes to its stated length less
    // the trims it carries, so reading its packets is enough.
    const AVCodecID id = s.codec->codec_id;
    const bool mpeg = id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP1;
    double frames = 0;
    std::int64_t ticks = 0;
    std::int64_t trimmed = 0;  // samples at the stream's own rate
    bool complete = true;
    const auto count = [&] {
        while (avcodec_receive_frame(s.codec.get(), s.frame.get()) >= 0) {
            if (s.frame->sample_rate >= MinSampleRate && s.frame->sample_rate <= MaxSampleRate) {
                frames += static_cast<double>(s.frame->nb_samples) * s.rate / s.frame->sample_rate;
            }
            av_frame_unref(s.frame.get());
        }
    };
    const auto stated = [&] {
        return av_rescale_q(ticks, s.timeBase, AVRational{1, s.rate}) -
               av_rescale(trimmed, s.rate, s.codec->sample_rate);
    };
    // Past `most` the measure ends at once: the count already says "longer".
    bool longer = false;
    while (!longer && av_read_frame(s.fmt.get(), s.packet.get()) >= 0) {
        if (s.packet->stream_index == s.stream) {
            s.bytesWithoutPacket = 0;
        }
        if (s.packet->stream_index == s.stream && mpeg) {
            complete = complete && s.packet->duration > 0;
            ticks += s.packet->duration;
            std::size_t size = 0;
            const std::uint8_t* skip =
                av_packet_get_side_data(s.packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
            if (skip != nullptr && size >= 8) {
                trimmed += static_cast<std::int64_t>(AV_RL32(skip)) + AV_RL32(skip + 4);
            }
            longer = complete && stated() > most;
        } else if (s.packet->stream_index == s.stream) {
            if (avcodec_send_packet(s.codec.get(), s.packet.get()) == AVERROR(EAGAIN)) {
                count();
                avcodec_send_packet(s.codec.get(), s.packet.get());
            }
            count();
            longer = frames > static_cast<double>(most);
        }
        av_packet_unref(s.packet.get());
    }
    if (longer) {
        Seek(0);
        return most + 1;
    }
    if (mpeg && complete) {
        Seek(0);
        return std::max<std::int64_t>(stated(), 0);
    }
    if (mpeg) {
        // Packets without a length: decode after all.
        Seek(0);
        std::vector<float> left(4096), right(4096);
        std::int64_t decoded = 0;
        while (const std::size_t got = Read(left.data(), right.data(), left.size())) {
            decoded += static_cast<std::int64_t>(got);
            if (decoded > most) {
                break;
            }
        }
        Seek(0);
        return decoded;
    }
    avcodec_send_packet(s.codec.get(), nullptr);
    count();
    Seek(0);
    return std::llround(frames);
}

std::size_t SoundDecoder::Read(float* left, float* right, std::size_t frames) {
    State& s = *state_;
    std::size_t done = 0;
    while (done < frames) {
        if (s.Buffered() == 0) {
            ClearBuffered(s);
            if (s.finished) {
                break;
            }
            DecodeMore(s);
            continue;
        }
        if (s.dropFrames > 0) {
            const auto drop = static_cast<std::size_t>(
                std::min<std::int64_t>(s.dropFrames, static_cast<std::int64_t>(s.Buffered())));
            s.first += drop;
            s.dropFrames -= static_cast<std::int64_t>(drop);
            continue;
        }
        if (s.dropFrames < 0) {
            s.dropFrames = 0;  // frames came before the first decoded frame said where it was
        }
        const std::size_t count = std::min(frames - done, s.Buffered());
        std::copy_n(s.left.begin() + static_cast<std::ptrdiff_t>(s.first), count, left + done);
        std::copy_n(s.right.begin() + static_cast<std::ptrdiff_t>(s.first), count, right + done);
        s.first += count;
        done += count;
    }
    return done;
}

std::string SoundDecoder::Tag(const char* key) const {
    const State& s = *state_;
    for (const AVDictionary* tags : {s.fmt->metadata, s.fmt->streams[s.stream]->metadata}) {
        const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0);
        if (entry != nullptr && entry->value != nullptr && entry->value[0] != '\0') {
            return entry->value;
        }
    }
    return {};
}

void SoundDecoder::Seek(std::int64_t frame) {
    State& s = *state_;
    frame = std::max<std::int64_t>(frame, 0);
    s.bytesWithoutPacket = 0;  // what the seek itself reads counts towards the next packet
    const std::int64_t timestamp =
        av_rescale_q(frame, AVRational{1, s.rate}, s.timeBase) + s.startTime;
    s.seekFromStart = av_seek_frame(s.fmt.get(), s.stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0;
    if (s.seekFromStart) {
        // Containers that cannot seek by time are read again from their first byte.
        av_seek_frame(s.fmt.get(), s.stream, 0, AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(s.codec.get());
    s.swr.reset();
    ClearBuffered(s);
    s.demuxEnded = false;
    s.finished = false;
    s.seekTarget = frame;
    // The first decoded frame tells where the seek landed.
    s.dropFrames = -1;
}

}  // namespace audio

/*
 * Ties both encoders to an FFmpeg muxer whose output goes through custom I/O callbacks to the
 * ByteSink. The constructor opens the output context by format name, creates the video and then
 * the audio encoder, and adds a stream for each. It then attaches an AVIOContext that calls
 * WriteBytes and SeekBytes with State, and writes the header. WriteFrame, WriteAudio and Finish
 * each pass a lambda that routes packets through State::Mux. State tracks the write position and
 * the furthest byte written, because the container seeks back. It also keeps the sink's exception,
 * to rethrow once FFmpeg has returned.
 */
#include "platform/video/MovieWriter.h"

#include <exception>

#include "platform/video/AudioEncoder.h"
#include "platform/video/FfmpegHandles.h"
#include "platform/video/MovieError.h"
#include "platform/video/VideoEncoder.h"

namespace video {
namespace {

// Large enough that a minute of movie costs a few hundred writes.
constexpr int IoBufferBytes = 1 << 18;

// These are the muxer names libavformat knows; anything that is not Matroska or WebM falls through
// to mp4.
const char* FormatName(Container container) {
    switch (container) {
        case Container::Matroska:
            return "matroska";
        case Container::WebM:
            return "webm";
        case Container::Mp4:
            break;
    }
    return "mp4";
}

}  // namespace

const char* Describe(Container container) {
    switch (container) {
        case Container::Matroska:
            return "H.264 + AAC in Matroska";
        case Container::WebM:
            return "VP9 + Opus in WebM";
        case Container::Mp4:
            break;
    }
    return "H.264 + AAC in MP4";
}

struct MovieWriter::State {
    ByteSink& sink;
    // position is where the next write lands. size is the furthest byte ever written, which
    // SEEK_END and AVSEEK_SIZE use.
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    // What the sink threw inside FFmpeg's write, to be thrown again outside FFmpeg.
    std::exception_ptr sinkFailure;

    IoContext io;
    OutputContext format;
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    bool finished = false;

    explicit State(ByteSink& s) : sink(s) {}

    // Rethrows the sink's own failure, which says more than FFmpeg's "I/O error".
    void Check(int result, const char* doing) const {
        // A failure caught in any earlier WriteBytes call is rethrown by every later Check, even
        // one whose own result is fine.
        if (sinkFailure) {
            std::rethrow_exception(sinkFailure);
        }
        if (result < 0) {
            throw MovieError(std::string("Could not ") + doing + ": " + ErrorText(result));
        }
    }

    void Mux(AVPacket& packet, const AVCodecContext& codec, AVStream& stream) {
        // The muxer may have replaced the stream time base while writing the header, so time
        // stamps move from the encoder's 1/fps or 1/rate to it.
        av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
        packet.stream_index = stream.index;
        // av_interleaved_write_frame takes the packet's reference, which leaves packet_ free for
        // the encoder's next packet.
        Check(av_interleaved_write_frame(format.get(), &packet), "write the movie");
    }
};

namespace {

int WriteBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto& s = *static_cast<MovieWriter::State*>(opaque);
    // After one sink failure, no further bytes reach the sink, and FFmpeg sees EIO each time.
    if (s.sinkFailure) {
        return AVERROR(EIO);
    }
    try {
        // The sink runs inside FFmpeg's C code, so its exception is caught and stored rather than
        // let through.
        s.sink.WriteAt(s.position, {buffer, static_cast<std::size_t>(size)});
    } catch (...) {
        s.sinkFailure = std::current_exception();
        return AVERROR(EIO);
    }
    s.position += static_cast<std::uint64_t>(size);
    // A write after a seek back leaves size alone: with size 5000, a seek to 100 and a 40-byte
    // write, position becomes 140 and size stays 5000.
    s.size = std::max(s.size, s.position);
    return size;
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
    auto& s = *static_cast<MovieWriter::State*>(opaque);
    // AVSEEK_SIZE asks for the size without moving.
    if (whence & AVSEEK_SIZE) {
        return static_cast<std::int64_t>(s.size);
    }
    // AVSEEK_FORCE is only a hint, so it is dropped before whence is compared.
    whence &= ~AVSEEK_FORCE;
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<std::int64_t>(s.position);
    } else if (whence == SEEK_END) {
        base = static_cast<std::int64_t>(s.size);
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    // Only positions before the start are refused; a seek past size is kept, and the next write
    // lands there.
    if (base + offset < 0) {
        return AVERROR(EINVAL);
    }
    s.position = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

AVStream& AddStream(AVFormatContext& format, const AVCodecContext& codec) {
    AVStream* stream = avformat_new_stream(&format, nullptr);
    if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, &codec) < 0) {
        throw MovieError("Out of memory");
    }
    // This time base is only a request, which the header write may change.
    stream->time_base = codec.time_base;
    return *stream;
}

}  // namespace

MovieWriter::MovieWriter(ByteSink& sink, const MovieSettings& settings)
    : state_(std::make_unique<State>(sink)) {
    State& s = *state_;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, FormatName(settings.container), nullptr) <
        0) {
        throw MovieError(std::string("This FFmpeg cannot write ") + FormatName(settings.container));
    }
    s.format.reset(format);
    const bool globalHeader = (format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    // The encoders are opened before the streams are added, because
    // avcodec_parameters_from_context copies what opening produced, such as the global header.
    s.video = std::make_unique<VideoEncoder>(settings.container, settings.width, settings.height,
                                             settings.fps, globalHeader);
    s.audio = std::make_unique<AudioEncoder>(settings.container, settings.sampleRate, globalHeader);
    s.videoStream = &AddStream(*format, s.video->Context());
    s.videoStream->avg_frame_rate = s.video->Context().framerate;
    s.audioStream = &AddStream(*format, s.audio->Context());

    // The context uses this buffer as given; IoCloser frees whichever buffer the context ends up
    // holding.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferBytes));
    if (buffer == nullptr) {
        throw MovieError("Out of memory");
    }
    // &s is the opaque handed to WriteBytes and SeekBytes; State lives on the heap behind state_,
    // so that address stays fixed.
    s.io.reset(avio_alloc_context(buffer, IoBufferBytes, 1, &s, nullptr, WriteBytes, SeekBytes));
    if (!s.io) {
        // No context was made, so the buffer is still this code's to free.
        av_free(buffer);
        throw MovieError("Out of memory");
    }
    format->pb = s.io.get();
    // This tells libavformat that pb belongs to the caller, so it does not close it; IoContext
    // does.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.Check(avformat_write_header(format, nullptr), "start the movie");
}

MovieWriter::~MovieWriter() = default;

YuvPlanes MovieWriter::EditPicture() {
    return state_->video->EditPicture();
}

void MovieWriter::WriteFrame() {
    State& s = *state_;
    s.video->WriteFrame(
        [&s](AVPacket& packet) { s.Mux(packet, s.video->Context(), *s.videoStream); });
}

void MovieWriter::WriteAudio(std::span<const float> interleaved) {
    State& s = *state_;
    s.audio->Write(interleaved,
                   [&s](AVPacket& packet) { s.Mux(packet, s.audio->Context(), *s.audioStream); });
}

void MovieWriter::Finish() {
    State& s = *state_;
    // A second Finish does nothing; a Finish that threw leaves finished false.
    if (s.finished) {
        return;
    }
    // Both encoders are drained into the muxer before the trailer, which ends the streams.
    s.audio->Finish([&s](AVPacket& packet) { s.Mux(packet, s.audio->Context(), *s.audioStream); });
    s.video->Finish([&s](AVPacket& packet) { s.Mux(packet, s.video->Context(), *s.videoStream); });
    s.Check(av_write_trailer(s.format.get()), "complete the movie");
    // The trailer may leave bytes in the buffer; the flush sends them, and an error it meets is
    // kept in io->error rather than returned, hence the second Check.
    avio_flush(s.io.get());
    s.Check(s.io->error, "write the movie");
    s.finished = true;
}

std::int64_t MovieWriter::Frames() const {
    return state_->video->Frames();
}

std::int64_t MovieWriter::AudioFrames() const {
    return state_->audio->InputFrames();
}

}  // namespace video

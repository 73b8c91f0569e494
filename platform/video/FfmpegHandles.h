#pragma once
// Owners of the FFmpeg objects the movie writer holds: each frees its object the one way
// FFmpeg wants, so that every path out of the writer, thrown or not, leaves nothing behind.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace video {

struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct SwrCloser {
    void operator()(SwrContext* swr) const { swr_free(&swr); }
};
struct FifoCloser {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
// An output context with custom I/O: the context never owns its AVIOContext.
struct OutputCloser {
    void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct IoCloser {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);  // FFmpeg may have replaced the buffer we gave it
        avio_context_free(&io);
    }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;
using Resampler = std::unique_ptr<SwrContext, SwrCloser>;
using SampleFifo = std::unique_ptr<AVAudioFifo, FifoCloser>;
using OutputContext = std::unique_ptr<AVFormatContext, OutputCloser>;
using IoContext = std::unique_ptr<AVIOContext, IoCloser>;

// FFmpeg's text for an error code.
inline std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace video

#include "platform/video/VideoEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cstring>

namespace video {
namespace {

// CD+G screens are flat colours with sharp edges: a fast preset finds the few changes from
// frame to frame well, and without the tuning for natural pictures (adaptive quantisation,
// psycho-visual trade-offs) a low quantiser keeps the colours and edges true. The colour
// planes get a finer quantiser still: at half resolution they carry the edges between
// coloured letters.
AVDictionary* H264Options() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "veryfast", 0);
    av_dict_set(&options, "tune", "psnr", 0);
    av_dict_set(&options, "crf", "16", 0);
    av_dict_set(&options, "chromaoffset", "-4", 0);
    return options;
}

// libvpx's good-quality modes take many times longer than the song for no gain a viewer
// sees on flat colours; its quickest real-time mode with a low quantiser keeps the letters
// clean.
AVDictionary* Vp9Options() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "crf", "20", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    return options;
}

}  // namespace

VideoEncoder::VideoEncoder(Container container, int width, int height, int fps, bool globalHeader) {
    const bool vp9 = container == Container::WebM;
    const AVCodec& codec =
        vp9 ? FindEncoder({"libvpx-vp9"}, "VP9 video") : FindEncoder({"libx264"}, "H.264 video");
    codec_.reset(avcodec_alloc_context3(&codec));
    if (!codec_ || !frame_) {
        throw MovieError("Out of memory");
    }
    AVCodecContext& c = *codec_;
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    // A key frame every few seconds lets players jump through the song.
    c.gop_size = 5 * fps;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.thread_count = 0;  // as many as the machine has
    if (vp9) {
        c.bit_rate = 0;  // constant quality
    }
    if (globalHeader) {
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    Open(codec, vp9 ? Vp9Options() : H264Options(), vp9 ? "VP9 video" : "H.264 video");

    frame_->format = c.pix_fmt;
    frame_->width = width;
    frame_->height = height;
    frame_->color_range = c.color_range;
    frame_->colorspace = c.colorspace;
    frame_->color_primaries = c.color_primaries;
    frame_->color_trc = c.color_trc;
    if (av_frame_get_buffer(frame_.get(), 0) < 0) {
        throw MovieError("Out of memory");
    }
    // Black until the first picture is drawn.
    for (int row = 0; row < height; ++row) {
        std::memset(frame_->data[0] + row * frame_->linesize[0], 16, width);
    }
    for (int row = 0; row < height / 2; ++row) {
        std::memset(frame_->data[1] + row * frame_->linesize[1], 128, width / 2);
        std::memset(frame_->data[2] + row * frame_->linesize[2], 128, width / 2);
    }
}

YuvPlanes VideoEncoder::EditPicture() {
    // The encoder may still hold the last frame's buffer; then this copies it first.
    if (av_frame_make_writable(frame_.get()) < 0) {
        throw MovieError("Out of memory");
    }
    return {frame_->data[0],     frame_->linesize[0], frame_->data[1], frame_->data[2],
            frame_->linesize[1], frame_->width,       frame_->height};
}

void VideoEncoder::WriteFrame(const PacketOut& out) {
    frame_->pts = frames_++;
    Encode(frame_.get(), out);
}

}  // namespace video

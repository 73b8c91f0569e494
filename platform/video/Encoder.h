#pragma once
// What the video and the audio encoder share: an opened codec that takes frames and gives
// packets, each packet handed on as soon as the codec lets it go.

#include <functional>

#include "platform/video/FfmpegHandles.h"
#include "platform/video/MovieError.h"

namespace video {

// Called with each packet an encoder finishes; the packet is the callee's to take.
using PacketOut = std::function<void(AVPacket& packet)>;

class Encoder {
public:
    const AVCodecContext& Context() const { return *codec_; }

protected:
    // Finds the first of the named encoders this FFmpeg has; throws MovieError naming
    // them all when it has none.
    static const AVCodec& FindEncoder(std::initializer_list<const char*> names, const char* what);
    // Opens the codec with its options; throws MovieError when FFmpeg refuses them.
    void Open(const AVCodec& codec, AVDictionary* options, const char* what);
    // Sends one frame (null: the end, to flush what the codec holds) and hands on every
    // packet that is ready.
    void Encode(const AVFrame* frame, const PacketOut& out);

    CodecContext codec_;
    Packet packet_{av_packet_alloc()};
    const char* what_ = "";
};

}  // namespace video

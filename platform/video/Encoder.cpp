/*
 * Holds the codec steps both encoders share: finding an encoder by name, opening the context a
 * subclass has filled in, and the send-frame, receive-packet loop. Open records what_, which
 * Encode puts in its error messages, so Open runs before Encode.
 */
#include "platform/video/Encoder.h"

#include <string>

namespace video {

const AVCodec& Encoder::FindEncoder(std::initializer_list<const char*> names, const char* what) {
    std::string tried;
    for (const char* name : names) {
        if (const AVCodec* codec = avcodec_find_encoder_by_name(name)) {
            return *codec;
        }
        // Builds the list for the error text, e.g. "libopus or opus".
        tried += tried.empty() ? name : std::string(" or ") + name;
    }
    throw MovieError(std::string("This FFmpeg has no ") + what + " encoder (" + tried + ")");
}

void Encoder::Open(const AVCodec& codec, AVDictionary* options, const char* what) {
    what_ = what;
    const int opened = avcodec_open2(codec_.get(), &codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary; the dictionary is freed
    // either way, before any throw.
    av_dict_free(&options);
    if (opened < 0) {
        throw MovieError(std::string("Could not start the ") + what +
                         " encoder: " + ErrorText(opened));
    }
    if (!packet_) {
        throw MovieError("Out of memory");
    }
}

void Encoder::Encode(const AVFrame* frame, const PacketOut& out) {
    const int sent = avcodec_send_frame(codec_.get(), frame);
    // After a flush, another null send returns AVERROR_EOF, so that case is let through.
    if (sent < 0 && !(sent == AVERROR_EOF && frame == nullptr)) {
        throw MovieError(std::string("Could not encode the ") + what_ + ": " + ErrorText(sent));
    }
    for (;;) {
        const int received = avcodec_receive_packet(codec_.get(), packet_.get());
        // EAGAIN means the codec wants more frames; EOF means it is fully flushed.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return;
        }
        if (received < 0) {
            throw MovieError(std::string("Could not encode the ") + what_ + ": " +
                             ErrorText(received));
        }
        out(*packet_);
        // packet_ is reused for every packet, so it is unreferenced after out, which may already
        // have taken its data.
        av_packet_unref(packet_.get());
    }
}

}  // namespace video

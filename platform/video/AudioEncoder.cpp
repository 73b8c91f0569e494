/*
 * Turns interleaved stereo float samples into encoded audio packets. The constructor picks Opus
 * for WebM and AAC otherwise, fits the rate and sample format to what the codec lists, and opens
 * it. It then sets up a resampler from packed float at the input rate to the codec's format and
 * rate, a sample FIFO, and a reusable frame of the codec's frame size. Write runs samples through
 * Buffer, which resamples into the FIFO, and EncodeBuffered, which cuts whole frames out of it.
 * Finish drains the resampler, encodes the short remainder and flushes the codec.
 */
#include "platform/video/AudioEncoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>

namespace video {
namespace {

// Opus takes 48 kHz among a few lower rates; AAC takes the input's.
int RateFor(const AVCodec& codec, int inputRate) {
    // A codec that lists no rates takes any, so the input's rate stands and the resampler only
    // converts the format.
    if (codec.supported_samplerates == nullptr) {
        return inputRate;
    }
    // When the input rate is not in the list, the highest listed rate wins: 44100 in, with Opus's
    // list topped by 48000, gives 48000.
    int best = 0;
    for (const int* rate = codec.supported_samplerates; *rate != 0; ++rate) {
        if (*rate == inputRate) {
            return inputRate;
        }
        best = std::max(best, *rate);
    }
    return best;
}

AVSampleFormat FormatFor(const AVCodec& codec) {
    // With no list, planar float is assumed.
    if (codec.sample_fmts == nullptr) {
        return AV_SAMPLE_FMT_FLTP;
    }
    for (const AVSampleFormat* format = codec.sample_fmts; *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        // Float, planar or packed, is taken first because the input is float. Failing that, the
        // codec's first listed format is used and the resampler converts to it.
        if (*format == AV_SAMPLE_FMT_FLTP || *format == AV_SAMPLE_FMT_FLT) {
            return *format;
        }
    }
    return codec.sample_fmts[0];
}

}  // namespace

AudioEncoder::AudioEncoder(Container container, int inputRate, bool globalHeader) {
    const bool opus = container == Container::WebM;
    const char* what = opus ? "Opus audio" : "AAC audio";
    const AVCodec& codec =
        opus ? FindEncoder({"libopus", "opus"}, what) : FindEncoder({"aac"}, what);
    codec_.reset(avcodec_alloc_context3(&codec));
    // frame_ and converted_ were allocated in their member initialisers and are checked here
    // together with the context.
    if (!codec_ || !frame_ || !converted_) {
        throw MovieError("Out of memory");
    }
    AVCodecContext& c = *codec_;
    c.sample_rate = RateFor(codec, inputRate);
    c.sample_fmt = FormatFor(codec);
    c.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c.bit_rate = opus ? 128000 : 192000;
    // One tick per codec sample, so samples_ serves directly as each frame's pts.
    c.time_base = AVRational{1, c.sample_rate};
    // FFmpeg's own Opus encoder is still marked experimental.
    c.strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (globalHeader) {
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // frame_size is read only after this, because the codec fills it in when opened.
    Open(codec, nullptr, what);
    // Codecs that take any frame size report none; 1024 samples keeps the packets small.
    frameSize_ = (codec.capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0 || c.frame_size <= 0
                     ? 1024
                     : c.frame_size;

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // not const: older FFmpegs want it so
    SwrContext* swr = nullptr;
    // Once allocated, swr is owned by resampler_ before swr_init runs, so a failed init still
    // frees it.
    if (swr_alloc_set_opts2(&swr, &stereo, c.sample_fmt, c.sample_rate, &stereo, AV_SAMPLE_FMT_FLT,
                            inputRate, 0, nullptr) < 0 ||
        (resampler_.reset(swr), swr_init(resampler_.get()) < 0)) {
        throw MovieError("Could not start the audio resampler");
    }
    // The FIFO starts with room for four codec frames of two channels and grows on write as
    // needed.
    fifo_.reset(av_audio_fifo_alloc(c.sample_fmt, 2, frameSize_ * 4));
    if (!fifo_) {
        throw MovieError("Out of memory");
    }
    frame_->format = c.sample_fmt;
    frame_->sample_rate = c.sample_rate;
    // frame_ gets a buffer for one full codec frame; EncodeBuffered only lowers nb_samples for a
    // short last frame.
    frame_->nb_samples = frameSize_;
    if (av_channel_layout_copy(&frame_->ch_layout, &c.ch_layout) < 0 ||
        av_frame_get_buffer(frame_.get(), 0) < 0) {
        throw MovieError("Out of memory");
    }
}

void AudioEncoder::Buffer(const std::uint8_t** input, int frames) {
    const AVCodecContext& c = *codec_;
    // Room for everything the resampler may give back for this input.
    const int room = swr_get_out_samples(resampler_.get(), frames);
    if (room < 0) {
        throw MovieError("Could not convert the audio");
    }
    // converted_ only grows, so steady input sizes allocate once and then reuse the buffer.
    if (room > converted_->nb_samples) {
        av_frame_unref(converted_.get());
        converted_->format = c.sample_fmt;
        converted_->nb_samples = room;
        if (av_channel_layout_copy(&converted_->ch_layout, &c.ch_layout) < 0 ||
            av_frame_get_buffer(converted_.get(), 0) < 0) {
            throw MovieError("Out of memory");
        }
    }
    // With a null input and 0 frames, as Finish calls it, swr_convert gives back what it held.
    const int got = swr_convert(resampler_.get(), converted_->extended_data, room, input, frames);
    if (got < 0) {
        throw MovieError("Could not convert the audio");
    }
    // A short FIFO write means its growth failed.
    if (got > 0 &&
        av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted_->extended_data), got) <
            got) {
        throw MovieError("Out of memory");
    }
}

void AudioEncoder::Write(std::span<const float> interleaved, const PacketOut& out) {
    // Left and right alternate, so the frame count is half the float count.
    const auto frames = static_cast<int>(interleaved.size() / 2);
    if (frames == 0) {
        return;
    }
    // Packed input has a single plane, so the address of one pointer serves as the resampler's
    // plane array.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(interleaved.data());
    Buffer(&bytes, frames);
    inputFrames_ += frames;
    EncodeBuffered(false, out);
}

void AudioEncoder::EncodeBuffered(bool last, const PacketOut& out) {
    // Codecs with this capability accept a final frame shorter than frameSize_; others need it
    // padded.
    const bool smallLast = (codec_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    for (;;) {
        const int buffered = av_audio_fifo_size(fifo_.get());
        // Outside the last call, a partial frame waits in the FIFO for more samples.
        if (buffered == 0 || (buffered < frameSize_ && !last)) {
            return;
        }
        // At Finish with 300 samples left and frameSize_ 1024, count is 300. nb_samples stays 300
        // with the short-last-frame capability; otherwise it becomes 1024, with 724 samples of
        // silence after the 300.
        const int count = std::min(buffered, frameSize_);
        // The codec may still reference frame_'s buffer from the last send, so the buffer is made
        // writable before it is filled.
        if (av_frame_make_writable(frame_.get()) < 0) {
            throw MovieError("Out of memory");
        }
        // A codec without a short last frame gets the rest padded with silence.
        frame_->nb_samples = count < frameSize_ && !smallLast ? frameSize_ : count;
        if (frame_->nb_samples > count) {
            av_samples_set_silence(frame_->extended_data, count, frame_->nb_samples - count, 2,
                                   static_cast<AVSampleFormat>(frame_->format));
        }
        if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->extended_data),
                               count) < count) {
            throw MovieError("Could not convert the audio");
        }
        frame_->pts = samples_;
        // Padding counts too, so the time stamps stay contiguous.
        samples_ += frame_->nb_samples;
        Encode(frame_.get(), out);
    }
}

void AudioEncoder::Finish(const PacketOut& out) {
    Buffer(nullptr, 0);  // what the resampler still holds
    // Order matters: the resampler's remainder must reach the FIFO before the last frames are cut,
    // and the null frame that flushes the codec comes last.
    EncodeBuffered(true, out);
    Encode(nullptr, out);
}

}  // namespace video

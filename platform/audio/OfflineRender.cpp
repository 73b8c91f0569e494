/*
 * Writes a placeholder WAV header and then pulls blocks from the playback pipeline. Each block is
 * scaled by the left and right gains and converted to 16-bit samples before it is appended. After
 * the last block, the header is rewritten in place with the real data length.
 */
#include "platform/audio/OfflineRender.h"

#include <cmath>
#include <vector>

#include "platform/audio/SoundPipeline.h"
#include "platform/audio/SoundSettings.h"

namespace audio {
namespace {

// Lowest byte first, as WAV fields are little-endian.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::int16_t ToPcm(float sample) {
    // Values beyond ±1 saturate: 1.2 scales to 39320 and is clamped to 32767.
    const float scaled = std::round(sample * 32767.0f);
    return static_cast<std::int16_t>(std::fmax(-32768.0f, std::fmin(32767.0f, scaled)));
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string PcmWavHeader(std::uint64_t dataBytes, int rate) {
    std::string h = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data. Only
    // the low 32 bits fit the field.
    PutLe(h, (dataBytes + 36) & 0xFFFFFFFFu, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);
    PutLe(h, 2, 2);
    PutLe(h, static_cast<std::uint64_t>(rate), 4);
    // Byte rate and block align assume 4 bytes per frame, two channels of 16 bits.
    PutLe(h, static_cast<std::uint64_t>(rate) * 4, 4);
    PutLe(h, 4, 2);
    PutLe(h, 16, 2);
    h += "data";
    PutLe(h, dataBytes & 0xFFFFFFFFu, 4);
    return h;
}

std::int64_t RenderToWav(const std::string& input, WavOutput& output,
                         const RenderSettings& settings, const RenderProgress& progress) {
    auto decoder = SoundDecoder::OpenFile(input, RenderRate);
    // An undecodable input returns before anything is appended.
    if (!decoder) {
        return -1;
    }
    SoundPipeline pipeline(std::move(decoder), settings.key, settings.speed);
    const ChannelGains gains = GainsFor(settings.volume, settings.balance, settings.gainDb);

    output.Append(Bytes(PcmWavHeader(0, RenderRate)));  // rewritten with the lengths at the end

    SoundBlock block;
    std::vector<std::int16_t> pcm;
    std::int64_t frames = 0;
    // Blocks of 4096 frames are requested until the pipeline returns false.
    while (pipeline.Produce(4096, block)) {
        pcm.resize(2 * block.frames);
        for (std::size_t i = 0; i < block.frames; ++i) {
            pcm[2 * i] = ToPcm(block.samples[2 * i] * gains.left);
            pcm[2 * i + 1] = ToPcm(block.samples[2 * i + 1] * gains.right);
        }
        // WAV samples are little-endian, as are the machines this runs on.
        output.Append({reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size() * 2});
        frames += static_cast<std::int64_t>(block.frames);
        if (progress) {
            // Progress is the block's first source frame in seconds: frame 88200 reports 2.0.
            progress(block.firstSource / RenderRate);
        }
    }
    // Each frame is 4 bytes, so 44100 frames give 176400 data bytes.
    output.WriteAt(0, Bytes(PcmWavHeader(static_cast<std::uint64_t>(frames) * 4, RenderRate)));
    return frames;
}

}  // namespace audio

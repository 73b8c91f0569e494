/*
 * Measures a sound's length in packs and writes it as a WAV file through the audio platform's
 * decoder, reporting progress in whole seconds. FileWav adapts a cdg::BinaryFile to the WavOutput
 * interface the renderer writes through.
 */
#include "author/lyrics/CdAudio.h"

#include "cdg/BinaryFile.h"
#include "cdg/TrackGeometry.h"
#include "platform/audio/OfflineRender.h"
#include "platform/audio/SoundDecoder.h"

namespace lyrics {

namespace {

// Audio frames per pack: each 16-bit stereo frame is 4 bytes.
constexpr std::int64_t FramesPerPack = cdg::PackAudioBytes / 4;

class FileWav final : public audio::WavOutput {
public:
    explicit FileWav(cdg::BinaryFile& file) : file_(file) {}
    void Append(std::span<const std::uint8_t> bytes) override { file_.Append(bytes); }
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        file_.WriteAt(offset, bytes);
    }

private:
    cdg::BinaryFile& file_;
};

}  // namespace

std::optional<std::int64_t> SoundPacks(const std::filesystem::path& sound) {
    audio::QuietFfmpegLogs();
    auto decoder = audio::SoundDecoder::OpenFile(sound.string(), audio::RenderRate);
    if (!decoder) {
        return std::nullopt;
    }
    const std::int64_t frames = decoder->MeasureFrames();
    // Rounded up, so a partial pack at the end counts as a whole one.
    return (frames + FramesPerPack - 1) / FramesPerPack;
}

bool ConvertToCdAudio(const std::filesystem::path& sound, const std::filesystem::path& wav,
                      std::int64_t packs, BuildProgress* progress) {
    audio::QuietFfmpegLogs();
    cdg::BinaryFile file = cdg::BinaryFile::Create(wav);
    FileWav output(file);
    if (progress != nullptr) {
        progress->Stage("Converting the sound to CD audio");
        progress->SetRange(0, packs / cdg::PacksPerSecond);
    }
    // The renderer reports its position in seconds as a double, which is truncated to the bar's
    // whole-second steps.
    const auto seconds = [progress](double at) {
        if (progress != nullptr) {
            progress->SetValue(static_cast<std::int64_t>(at));
        }
    };
    const std::int64_t frames = audio::RenderToWav(sound.string(), output, {}, seconds);
    // The file is closed before the result is checked, so a failed render also leaves it closed; a
    // negative frame count means the sound could not be rendered.
    file.Close();
    return frames >= 0;
}

}  // namespace lyrics

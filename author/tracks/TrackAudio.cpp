/*
 * Decides whether a sound file can serve as a track's audio. When the file is not already a
 * CD-format WAV, it renders the sound through the playback pipeline into a temporary WAV.
 * CheckTrackAudio tries the WAV check first, then the decoder. The TrackAudio constructor repeats
 * that check, measures the sound for the progress bar, creates a uniquely named file in the
 * temporary folder and streams the rendered audio into it through FileWav. The temporary file is
 * removed on a failed conversion and again by the destructor.
 */
#include "author/tracks/TrackAudio.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "cdg/BinaryFile.h"
#include "cdg/WavFile.h"
#include "platform/audio/OfflineRender.h"
#include "platform/audio/SoundDecoder.h"

namespace tracks {
namespace {

// Any cdg::FileError from the check just means the file is not a CD WAV; Close runs only when the
// check passed.
bool IsCdWav(const std::string& path) {
    try {
        cdg::WavFileCheck(path).Close();
        return true;
    } catch (const cdg::FileError&) {
        return false;
    }
}

// The converted sound goes into the temporary file as the pipeline makes it.
class FileWav final : public audio::WavOutput {
public:
    // Both calls go straight to the borrowed file, which must outlive this object.
    explicit FileWav(cdg::BinaryFile& file) : file_(file) {}
    void Append(std::span<const std::uint8_t> bytes) override { file_.Append(bytes); }
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        file_.WriteAt(offset, bytes);
    }

private:
    cdg::BinaryFile& file_;
};

// A new empty file of the temporary folder, named to be seen as ours.
std::filesystem::path MakeTemporaryWav() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        folder = "/tmp";
    }
    std::string name = (folder / "glowsmith-audio-XXXXXX.wav").string();
    // mkstemps replaces the six X's, keeps the last 4 characters (".wav") as the suffix and
    // creates the file exclusively, so two conversions never share a name. The descriptor is
    // closed because the file is reopened by path.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) {
        throw cdg::FileError(std::strerror(errno), errno, folder);
    }
    ::close(fd);
    return name;
}

}  // namespace

AudioUse CheckTrackAudio(const std::string& path) {
    if (IsCdWav(path)) {
        return AudioUse::AsItIs;
    }
    // A missing file skips the decoder and reaches WavFileCheck below, which supplies the error
    // message.
    if (cdg::IsExistingFile(path) && audio::SoundDecoder::OpenFile(path, audio::RenderRate)) {
        return AudioUse::Convert;
    }
    cdg::WavFileCheck(path);  // throws the reader's own message
    return AudioUse::AsItIs;
}

// wav_ starts as the path itself, which is the answer when no conversion is needed.
TrackAudio::TrackAudio(const std::string& path, TrackProgress* progress) : wav_(path) {
    if (CheckTrackAudio(path) == AudioUse::AsItIs) {
        return;
    }
    std::int64_t frames = 0;
    if (auto decoder = audio::SoundDecoder::OpenFile(path, audio::RenderRate)) {
        // frames / RenderRate is seconds of sound, so a 200-second sound gives a range of 0 to
        // 200. If the decoder can't open, frames stays 0 and the range is 0 to 1.
        frames = decoder->MeasureFrames();
    }
    if (progress != nullptr) {
        progress->ShowSource("Converting " + path + " to CD audio");
        progress->SetRange(0, std::max<std::int64_t>(1, frames / audio::RenderRate));
        progress->Refresh();
    }
    temporary_ = MakeTemporaryWav();
    try {
        cdg::BinaryFile file = cdg::BinaryFile::Create(temporary_);
        FileWav output(file);
        const auto written = audio::RenderToWav(path, output, {}, [&](double seconds) {
            if (progress != nullptr) {
                progress->SetValue(static_cast<std::int64_t>(seconds));
            }
        });
        // The file is closed before the check, so a failed conversion can be removed in the catch.
        file.Close();
        if (written < 0) {
            throw cdg::FileError(std::string(cdg::WavFormatMessage));
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        throw;
    }
    // wav_ switches to the converted file only after the conversion succeeded.
    wav_ = temporary_.string();
}

TrackAudio::~TrackAudio() {
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

}  // namespace tracks

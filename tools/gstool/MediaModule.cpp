// gstool's media module: the commands and the loader that need the audio, image and video
// libraries.

#include "tools/gstool/MediaModule.h"

extern "C" {
#include <libavutil/log.h>
}

#include "cdg/Refused.h"
#include "library/tags/FfmpegTagReader.h"
#include "platform/audio/AudioEngine.h"
#include "player/engine/TrackLoader.h"

namespace gstool {

int RunInfoCommand(const VerbArguments& args);
int RunPlayCommand(const VerbArguments& args);
int RunAudioCommand(const VerbArguments& args);
int RunShowCommand(const VerbArguments& args);
int RunExportCommand(const VerbArguments& args);
int RunLyricsCommand(const VerbArguments& args);

namespace {

std::vector<cdg::Pack> LoadTrackPacks(const std::string& track) {
    audio::AudioEngine player;  // measures the audio; plays nothing
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    const std::string message = loader.AddMedia(track);
    if (!message.empty())
        throw cdg::Refused(message);
    if (loader.OwnPacks() == 0)
        throw cdg::Refused(track + ": no graphics to render (" + loader.Notice() + ")");
    std::vector<cdg::Pack> packs(static_cast<std::size_t>(media.PackCount()));
    for (std::size_t i = 0; i < packs.size(); ++i)
        packs[i] = media.packs.At(static_cast<std::int64_t>(i));
    return packs;
}

library::TagReader* TagReader() {
    // The scan reads tags of many files; FFmpeg's notes about odd ones are not for the user.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    static library::FfmpegTagReader reader;
    return &reader;
}

const MediaModule Module{RunInfoCommand, RunPlayCommand,   RunAudioCommand,
                         RunShowCommand, RunExportCommand, RunLyricsCommand,
                         LoadTrackPacks, TagReader,        hostsound::MeasureLoudness};

}  // namespace

}  // namespace gstool

extern "C" __attribute__((visibility("default"))) const void* GstoolMediaModule() {
    return &gstool::Module;
}

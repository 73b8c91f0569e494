#pragma once
// The commands that need the audio, image, font and video libraries (info, play, audio,
// show, export, lyrics, and the player's loader for archives and audio files) live in a module of
// their own, loaded only when a command needs it: the file commands then start without loading
// those libraries.

#include <string>
#include <vector>

#include "cdg/Pack.h"
#include "host/sound/Loudness.h"
#include "library/TagReader.h"
#include "tools/gstool/Commands.h"

namespace gstool {

struct MediaModule {
    int (*runInfo)(const VerbArguments& args);
    int (*runPlay)(const VerbArguments& args);
    int (*runAudio)(const VerbArguments& args);
    int (*runShow)(const VerbArguments& args);
    int (*runExport)(const VerbArguments& args);
    int (*runLyrics)(const VerbArguments& args);
    // The graphics of a track as the player's loader finds them; throws cdg::Refused with the
    // loader's message, or when the track has no graphics of its own.
    std::vector<cdg::Pack> (*loadTrackPacks)(const std::string& track);
    // Tags of audio files through FFmpeg, for `library scan`; one reader for the whole run.
    library::TagReader* (*tagReader)();
    // The loudness of a track or audio file as the host measures it, for `library loudness`.
    hostsound::LoudnessResult (*measureLoudness)(const std::string& path);
};

// The module beside the gstool program, loaded on first use; throws cdg::Refused when it
// cannot be loaded.
const MediaModule& Media();

}  // namespace gstool

// The module's one entry point, found by name.
extern "C" const void* GstoolMediaModule();

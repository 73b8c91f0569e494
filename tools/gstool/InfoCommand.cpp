// gstool info: what the player's loader makes of a track.

#include <cstdio>
#include <iostream>

#include "cdg/FileKind.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"
#include "platform/audio/AudioEngine.h"
#include "player/engine/TrackLoader.h"
#include "player/engine/TrackPaths.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

namespace {

// Splits milliseconds into minutes, seconds and thousandths; for example, 83456 prints as
// 1:23.456.
std::string Clock(int milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%03d", milliseconds / 60000, milliseconds / 1000 % 60,
                  milliseconds % 1000);
    return text;
}

// The kind the track was read as; a .bin image under another name says so.
std::string KindText(const std::string& path) {
    // For example, if TrackKind reports bin for song.cdg, the text is "bin (a .bin image named
    // .cdg)".
    const std::string kind = engine::TrackKind(path);
    const std::string extension = cdg::GetExtension(path);
    return kind == extension ? kind : kind + " (a ." + kind + " image named ." + extension + ")";
}

}  // namespace

int RunInfoCommand(const VerbArguments& args) {
    // No options or flags are accepted, so any argument of two or more characters starting with
    // "-", other than "--", is a usage error.
    const Arguments parsed(args, {}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("info takes one track");
    }
    const std::string path = engine::NormaliseTrackPath(parsed.Positional().front());
    audio::AudioEngine player;
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    // A non-empty message from the loader is a refusal and is passed on as it stands.
    const std::string message = loader.AddMedia(path);
    if (!message.empty()) {
        throw cdg::Refused(message);
    }

    std::cout << "track:    " << path << "\n"
              << "kind:     " << KindText(path) << "\n"
              << "packs:    " << media.PackCount() << " ("
              << cdg::PackTimeText(media.PackCount(), "xyz") << ")\n"
              << "segments: " << media.segments.size() << "\n";
    int number = 0;
    for (const engine::MediaSegment& segment : media.segments) {
        // Segments are numbered from 1. segment.kind is printed as it stands.
        std::cout << "  " << ++number << "  " << segment.kind << "  from " << Clock(segment.startMs)
                  << "  length " << Clock(segment.lengthMs) << "  ";
        if (segment.kind == engine::FileSegment) {
            std::cout << segment.path << "\n";
        } else if (const std::string name = segment.data->Name(); !name.empty()) {
            std::cout << name << ", " << segment.data->Size() << " bytes\n";
        } else {
            std::cout << "silence\n";
        }
    }
    // Any notice the loader left is printed after the segments and before the total.
    if (!loader.Notice().empty()) {
        std::cout << "note:     " << loader.Notice() << "\n";
    }
    std::cout << "total:    " << Clock(media.totalMs) << " (" << media.totalMs << " ms)\n";
    return ExitOk;
}

}  // namespace gstool

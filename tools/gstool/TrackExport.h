#pragma once
// A loaded track into a movie: its sound through the player's key and speed pipeline, and
// for every frame the screen the player shows at the track time heard then (packs
// 1..3t/10 decoded from a cleared screen, as gstool render decodes them).

#include <cstdint>

#include "author/tracks/TrackProgress.h"
#include "platform/video/MovieWriter.h"
#include "player/engine/TrackMedia.h"

namespace gstool {

struct ExportPart {
    int key = 0;       // semitones
    double speed = 0;  // percent
    // Track times, 0 <= fromMs < toMs <= the track's length.
    double fromMs = 0;
    double toMs = 0;
};

// Gives the writer the sound and the frames in step, and tells the progress the track time
// reached; the caller finishes the writer.
void ExportTrack(const engine::TrackMedia& media, const ExportPart& part, int width, int height,
                 int fps, video::MovieWriter& writer, tracks::TrackProgress& progress);

}  // namespace gstool

#pragma once
// Where a song really ends. Many tracks run on for seconds of silence after their last
// lyrics; between singers that is dead air. A song ends at the end of its audio, or earlier
// where, after its last graphics, the audio stays below SilenceDbfs for SilenceMs: at the
// start of that quiet stretch.
//
//   engine::TrackLoader loader(player, media);  // as the host loads the song
//   loader.AddMedia(path);
//   const int endMs = hostsound::SongEndMs(media, hostsound::LastGraphicsMs(media.packs,
//                                                                         loader.OwnPacks()));
//   // stop the song (and start the break music) when the position reaches endMs

#include <cstdint>

#include "player/engine/TrackMedia.h"

namespace hostsound {

inline constexpr double SilenceDbfs = -50;  // every sample of both channels below this
inline constexpr int SilenceMs = 3000;

// The time in ms at which the last pack among the first `ownPacks` that draws anything
// (a graphics instruction other than the transparent colour's) has been shown; 0 when none
// does (a track without graphics ends at its first silence). Reads the packs in order:
// about a millisecond for a long song.
int LastGraphicsMs(const engine::PackList& packs, std::int64_t ownPacks);

// The time in ms the song should end: the start of the first stretch at or after
// `lastGraphicsMs` where the sound stays below SilenceDbfs for SilenceMs, or else the end
// of the track (media.totalMs). Decodes only the sound from lastGraphicsMs on, a few
// milliseconds for each second; a segment that cannot be decoded counts as sound (the
// track is then never cut short by mistake).
int SongEndMs(const engine::TrackMedia& media, int lastGraphicsMs);

}  // namespace hostsound

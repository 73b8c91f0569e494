#pragma once
// The name a track is shown by, in the window's title and above the picture.

#include <QString>
#include <string>

#include "platform/audio/SoundTags.h"
#include "player/engine/TrackMedia.h"

namespace player {

// "Artist - Title" from the sound's tags, the title alone, or else the file's name without
// its extension; one line, and short enough for a title bar.
QString TrackName(const audio::SoundTags& tags, const QString& file);
// The same for a loaded track: the tags of its first sound (a file, or an archive's member).
QString TrackName(const engine::TrackMedia& media, const std::string& file);

// The window's title: the track's name, then the program's; the program's caption alone
// while no track is loaded.
QString WindowTitle(const QString& trackName);

}  // namespace player

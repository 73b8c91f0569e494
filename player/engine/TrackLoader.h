#pragma once
// Turns one file (.cdg with its audio, audio with its .cdg, .bin, .zip) into the pack
// list and the media list of a track, then balances them. Files are read as they play, not
// copied: only an archive's members are taken into memory.

#include <cstdint>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "player/engine/TrackMedia.h"

namespace archive {
class ZipArchive;
struct ZipMember;
}  // namespace archive

namespace engine {

// An archive's sound above this size is not taken out: a karaoke track never comes near it,
// and no archive may make the player allocate without bound.
inline constexpr std::uint64_t MaxTrackFileBytes = std::uint64_t{1} << 30;
// No track lasts longer than a day (cdg::MaxTrackPacks); in ms, as the audio is measured.
inline constexpr int MaxTrackMs = 24 * 60 * 60 * 1000;

class TrackLoader {
public:
    // The audio component measures audio files and archive members; nothing it plays is
    // touched.
    TrackLoader(audio::AudioPlayer& player, TrackMedia& media);

    // Loads one file of any supported kind and balances the lists. Returns "" on success,
    // or why the file was refused (the lists are then empty): "File not found: " + path,
    // InvalidFormatMessage (also when a .bin, archive or sound holds nothing to play; a
    // .cdg without a whole pack or audio opens as an empty track), or the path and the
    // system's or the archive's reason ("/x/a.cdg: Permission denied"). Every length is
    // checked before the bytes behind it are read: graphics or sound longer than a day, an
    // archive's member that is damaged or too large, and a large sound file that yields no
    // sound over its first MaxBytesWithoutSound bytes are refused, naming the file (and the
    // archive) they came from.
    std::string AddMedia(const std::string& path);
    // After a load: a line for the user when the track plays with its graphics or its
    // sound missing (in silence, with a blank screen, or with neither); empty otherwise.
    const std::string& Notice() const { return notice_; }
    // After a load: the packs of the track's own graphics, before the empty packs that
    // stretch them to the length of the sound.
    std::int64_t OwnPacks() const { return ownPacks_; }

    void AddCDGFile(const std::string& path, bool findAudio);
    void AddAudioFile(const std::string& path, bool findGraphics);
    void AddBINFile(const std::string& path);
    void AddZipFile(const std::string& path);
    void AddSilence(int milliseconds);

private:
    void Balance();
    // The audio file's length in ms; refuses one that is too long or large and soundless.
    int MeasureFile(const std::string& path);
    // The first audio member of an archive; `unplayable` gets its name when it cannot be
    // played.
    void AddZipSound(const std::string& zipPath, const archive::ZipArchive& zipFile,
                     const archive::ZipMember& member, std::string& unplayable);

    audio::AudioPlayer& player_;
    TrackMedia& media_;
    std::string notice_;
    std::int64_t ownPacks_ = 0;
};

}  // namespace engine

#pragma once
// Create a .bin track from a .cdg and/or a WAV file, and take a .bin apart again.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "author/tracks/TrackProgress.h"
#include "cdg/Refused.h"

namespace tracks {

enum class CombineMode { CdgAndWav = 0, CdgOnly = 1, WavOnly = 2 };
enum class SplitMode { CdgAndWav = 0, CdgOnly = 1, WavOnly = 2 };

// Which file a path box holds: its extension must match.
enum class TrackBox { Cdg = 0, Wav = 1, Bin = 2 };

// The check of a chosen path for a box: "Not a Valid File:", a line break and the path
// when the extension is not "cdg", "wav" (or, for Create to convert, that of another sound
// the player plays: "mp3", "flac", ...) or "bin" respectively.
void CheckChosenPath(TrackBox box, const std::string& path);

// The three path boxes of Create / Extract (CD+G, WAV, BIN), empty at first.
class TrackBoxes {
public:
    std::array<std::string, 3> paths;
    // "Identical Filenames": a choice names all three files.
    bool identicalNames = false;

    const std::string& Path(TrackBox box) const { return paths[static_cast<std::size_t>(box)]; }
    // Checks the path for the box (cdg::Refused otherwise, nothing changes) and sets it;
    // with identical names the other boxes get it with their own extensions.
    void Choose(TrackBox box, const std::string& path);
    // The other boxes take the name last chosen, with their own extensions (as a choice
    // with identical names does); nothing when no box was chosen yet.
    void ShareLastName();

private:
    int last_ = -1;
};

// The check of the sound Create adds: the WAV reader's by default. Throws cdg::FileError
// with its reason when the sound cannot be used.
using AudioCheck = std::function<void(const std::string& path)>;

// Shown, followed by the path, for a WAV file whose header is followed by no audio.
inline constexpr std::string_view WavNoAudioMessage = "This WAV file holds no audio: ";

// What Create checks before it writes anything: cdg::Refused with the message of the
// first input that is missing or not valid (for the sound, the check's own message first;
// for a WAV read by the default check, WavNoAudioMessage when it holds no audio).
void CheckCreateBin(CombineMode mode, const std::string& cdgPath, const std::string& wavPath,
                    const std::string& binPath, const AudioCheck& audioCheck = {});
// What Extract checks before it writes anything, in the same way. The WAV it writes must
// be named .wav.
void CheckExtractBin(SplitMode mode, const std::string& binPath, const std::string& cdgPath,
                     const std::string& wavPath);

// Writes binPath from the given sources (wavPath a WAV of CD audio). cdg::Refused for a
// missing or malformed input; a
// file error on the way throws cdg::FileError and leaves an existing output as it was.
void CreateBin(CombineMode mode, const std::string& cdgPath, const std::string& wavPath,
               const std::string& binPath, TrackProgress* progress = nullptr);

// Writes the packs of binPath to cdgPath and/or its audio, with a WAV header, to wavPath:
// both files or, after a failure, neither.
void ExtractBin(SplitMode mode, const std::string& binPath, const std::string& cdgPath,
                const std::string& wavPath, TrackProgress* progress = nullptr);

}  // namespace tracks

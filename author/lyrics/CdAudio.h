#pragma once
// The sound beside a lyrics track: its length, and for a .bin the CD audio (44100 Hz,
// 16-bit, stereo) its sectors carry, made by the player's own decoding.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "author/lyrics/BuildProgress.h"

namespace lyrics {

// The length in packs of a sound the player plays; nullopt when it is not one.
std::optional<std::int64_t> SoundPacks(const std::filesystem::path& sound);

// Writes the sound as a CD audio WAV file; false when it is not a sound the player plays.
// `packs` is its length, for the progress bar. File errors throw cdg::FileError.
bool ConvertToCdAudio(const std::filesystem::path& sound, const std::filesystem::path& wav,
                      std::int64_t packs, BuildProgress* progress = nullptr);

}  // namespace lyrics

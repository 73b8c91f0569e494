// Any bytes as a track data file, and what the rows it gives do when they are written
// into a small track: refused or loaded, and the track never grows.

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "author/tracks/PaletteFiles.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::FuzzFile("track.trk", data, size);
    tracks::TrackData track;
    try {
        tracks::LoadTrackData(path, track);
    } catch (const cdg::Refused&) {
        return 0;
    } catch (const cdg::FileError&) {
        return 0;
    }
    if (track.palettes.size() > size) {
        std::abort();
    }
    const std::vector<std::uint8_t> packs(40 * 24, 0);
    const std::string target = fuzzing::FuzzFile("target.cdg", packs.data(), packs.size());
    tracks::WritePalettes(track.palettes, target);
    if (std::filesystem::file_size(target) != packs.size()) {
        std::abort();
    }
    return 0;
}

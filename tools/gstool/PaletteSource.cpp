#include "tools/gstool/PaletteSource.h"

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackAnalyser.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"

namespace gstool {

cdg::PaletteList ReadPaletteRows(const std::string& path, tracks::TrackProgress* progress) {
    tracks::TrackData data;
    if (cdg::GetExtension(path) == "trk") {
        tracks::CheckChosenFile(tracks::FileRole::TrackData, path);
        tracks::LoadTrackData(path, data);
    } else {
        data = tracks::ReadTrack(path, progress);
    }
    if (data.palettes.empty()) {
        throw cdg::Refused(path + " holds no colour palettes");
    }
    return std::move(data.palettes);
}

}  // namespace gstool

#pragma once
// Palette files (a .cdg of a low and a high colour table load), clear-screen files (a
// .cdg of one clear screen) and writing the Tracks tab's palettes back into a track.

#include <string>
#include <vector>

#include "author/tracks/TrackProgress.h"
#include "cdg/PaletteList.h"

namespace tracks {

// Writes row `row` (from 1) as a 48-byte palette file. A colour of a half the row does
// not hold comes from the row above (0 in row 1). Throws std::out_of_range for a row
// that is not in the list.
void SavePaletteFile(const cdg::PaletteList& rows, int row, const std::string& path);

// Loads a palette file's colours into row `row`, each half only where the row holds it;
// the row's time stays. A file that is not a 48-byte .cdg throws cdg::Refused ("Not a
// Valid File:" and the path) and changes nothing.
void LoadPaletteFile(cdg::PaletteList& rows, int row, const std::string& path);

// Sixteen memory presets in colour 0-15: a 384-byte .cdg. Throws std::out_of_range for
// another colour.
void SaveClearScreenFile(int colour, const std::string& path);

// Writes every palette row into an existing .cdg or .bin at the packs it came from, and
// nothing else: the rest of the file, its audio included, stays as it was, and the track
// never grows. A row whose packs lie past the end of the track is left out; the numbers
// (from 1) of those rows are returned. A track that fails the track checks throws
// cdg::Refused; no rows write nothing. The track is changed whole or not at all.
std::vector<int> WritePalettes(const cdg::PaletteList& rows, const std::string& trackPath,
                               TrackProgress* progress = nullptr);

// "Palette rows 3, 7 start past the end of the track and were not written." (one row:
// "Palette row 3 starts ..."); empty for none.
std::string SkippedRowsMessage(const std::vector<int>& rows);

}  // namespace tracks

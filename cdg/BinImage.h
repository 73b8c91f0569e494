#pragma once
// Tells a .bin track image from a .cdg pack stream by what its bytes hold, whatever the
// file is called. Karaoke software that opens only .cdg names gets .bin images renamed to
// .cdg; read as packs such a file is mostly audio taken for graphics, a track 25 times too
// long that shows nothing.

#include "cdg/BinaryFile.h"

namespace cdg {

// True when `bytes` are whole 2448-byte sectors whose last 96 bytes hold packs and whose
// first 2352 do not look like packs: either audio (bytes that are not CD+G commands) or
// silence with the graphics only in the pack places. A .cdg's packs look alike wherever
// they lie, so a real pack stream never passes, nor does a file that holds neither.
bool LooksLikeBinImage(const ByteSource& bytes);

}  // namespace cdg

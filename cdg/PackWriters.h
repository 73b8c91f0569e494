#pragma once
// Builders of one kind of pack each. Every pack has command 9 and zero parity bytes.

#include <array>
#include <cstdint>
#include <string_view>

#include "cdg/Colour.h"
#include "cdg/Pack.h"
#include "cdg/PackSink.h"
#include "cdg/PaletteList.h"

namespace cdg {

// Palette sources of Create_Pack_Colours and Get_Pal_Pack.
inline constexpr int PictureSource = 0;          // the current picture's 16 colours
inline constexpr int FadeBackgroundSource = -1;  // work palette entry 16 in every entry
inline constexpr int WorkPaletteSource = -2;     // work palette entries 0-15
// Any source r >= 1 is row r of the palette list.

struct PaletteSources {
    std::array<ColourValue, 16> picture{};
    // Entries 0-15: the colours of the current fade step; entry 16: the fade's background.
    std::array<ColourValue, 17> work{};
    const PaletteList* rows = nullptr;
};

// The two colour table bytes of a colour: the high nibble of each component,
// red in bits 5-2 of the first byte, green split over both, blue in bits 3-0 of the second.
std::array<std::uint8_t, 2> EncodeColour(ColourValue colour);

// The colour a palette source gives to colour table entry i (0-15).
ColourValue SourceColour(int source, int entry, const PaletteSources& sources);

// 16 Memory Preset packs with repeat counts 0 to 15.
void Create_Pack_CLS(PackSink& out, int colour);
void Create_Pack_Border(PackSink& out, std::uint8_t colour);
// Load Colour Table Low, then High.
void Create_Pack_Colours(PackSink& out, int source, const PaletteSources& sources);
// The load pack for half 0 (entries 0-7, instruction 30) or 1 (entries 8-15, instruction 31).
Pack Get_Pal_Pack(int half, int source, const PaletteSources& sources);
// A Tile Block (normal) pack filling one screen tile with one colour.
void Create_Pack_Removal(PackSink& out, int column, int row, int colour);
void Create_Pack_Transparency_Off(PackSink& out);
// direction holds any of "R", "L", "D", "U" ("L" beats "R", "U" beats "D"); an empty
// direction only moves the display origin.
void Create_Pack_Scroll(PackSink& out, std::string_view direction, bool copy, int hOffset,
                        int vOffset);
void Create_Pack_Empty(PackSink& out);

}  // namespace cdg

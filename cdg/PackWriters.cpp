/*
 * Builds single CD+G graphics packs and writes them to a PackSink. Every builder starts from a
 * zeroed pack holding command 9 and one instruction, and fills only the data bytes it needs.
 * Colour loads turn a palette source into the two-byte colour encoding that the decoder reads
 * back.
 */
#include "cdg/PackWriters.h"

namespace cdg {
namespace {

Pack GraphicsPack(std::uint8_t instruction) {
    Pack pack{};
    pack[0] = GraphicsCommand;
    pack[1] = instruction;
    return pack;
}

void SetData(Pack& pack, int k, int value) {
    pack[static_cast<std::size_t>(DataOffset + k)] = static_cast<std::uint8_t>(value);
}

}  // namespace

std::array<std::uint8_t, 2> EncodeColour(ColourValue colour) {
    // The low nibble of each component is dropped, never rounded.
    const int red4 = (RedOf(colour) & 0xF0) / 16;
    const int green4 = (GreenOf(colour) & 0xF0) / 16;
    const int blue4 = (BlueOf(colour) & 0xF0) / 16;
    return {static_cast<std::uint8_t>(red4 * 4 + green4 / 4),
            static_cast<std::uint8_t>((green4 & 3) * 16 + blue4)};
}

ColourValue SourceColour(int source, int entry, const PaletteSources& sources) {
    // Only the low four bits of entry pick a colour. The fade background source ignores the entry
    // and gives work entry 16 to all of them. Sources below -2, and list rows without a list, give
    // 0.
    const auto i = static_cast<std::size_t>(entry & 0x0F);
    if (source == PictureSource) {
        return sources.picture[i];
    }
    if (source == FadeBackgroundSource) {
        return sources.work[16];
    }
    if (source == WorkPaletteSource) {
        return sources.work[i];
    }
    if (source >= 1 && sources.rows != nullptr) {
        return PaletteRowColour(*sources.rows, source, entry & 0x0F);
    }
    return 0;
}

void Create_Pack_CLS(PackSink& out, int colour) {
    // The decoder ignores the repeat count, so each of the 16 packs clears the whole memory.
    for (int repeat = 0; repeat < 16; ++repeat) {
        Pack pack = GraphicsPack(Instruction::MemoryPreset);
        SetData(pack, 0, colour);
        SetData(pack, 1, repeat);
        out.WritePack(pack);
    }
}

void Create_Pack_Border(PackSink& out, std::uint8_t colour) {
    Pack pack = GraphicsPack(Instruction::BorderPreset);
    SetData(pack, 0, colour);
    out.WritePack(pack);
}

Pack Get_Pal_Pack(int half, int source, const PaletteSources& sources) {
    // Any non-zero half means the high half, so the instruction is 30 or 31 and the entries are
    // 0-7 or 8-15.
    half = half != 0 ? 1 : 0;
    Pack pack = GraphicsPack(static_cast<std::uint8_t>(Instruction::LoadColourTableLow + half));
    for (int i = 0; i < 8; ++i) {
        const auto bytes = EncodeColour(SourceColour(source, 8 * half + i, sources));
        SetData(pack, 2 * i, bytes[0]);
        SetData(pack, 2 * i + 1, bytes[1]);
    }
    return pack;
}

void Create_Pack_Colours(PackSink& out, int source, const PaletteSources& sources) {
    out.WritePack(Get_Pal_Pack(0, source, sources));
    out.WritePack(Get_Pal_Pack(1, source, sources));
}

void Create_Pack_Removal(PackSink& out, int column, int row, int colour) {
    // Both colours are the same and the twelve pixel rows stay zero, so every pixel of the tile
    // takes colour 0, which here is colour.
    Pack pack = GraphicsPack(Instruction::TileBlock);
    SetData(pack, 0, colour);
    SetData(pack, 1, colour);
    SetData(pack, 2, row);
    SetData(pack, 3, column);
    out.WritePack(pack);
}

void Create_Pack_Transparency_Off(PackSink& out) {
    // All data bytes stay zero, and the decoder here draws nothing for this instruction.
    out.WritePack(GraphicsPack(Instruction::DefineTransparentColour));
}

void Create_Pack_Scroll(PackSink& out, std::string_view direction, bool copy, int hOffset,
                        int vOffset) {
    const auto has = [direction](char c) { return direction.find(c) != std::string_view::npos; };
    // Commands go in bits 5-4 above the offset. 16 is command 1, which the decoder turns into a
    // move right or down; 32 is command 2, a move left or up. "RU" with offsets 2 and 3 gives 18
    // and 35.
    int horizontal = hOffset;
    if (has('R')) {
        horizontal = hOffset + 16;
    }
    if (has('L')) {
        horizontal = hOffset + 32;
    }
    int vertical = vOffset;
    if (has('D')) {
        vertical = vOffset + 16;
    }
    if (has('U')) {
        vertical = vOffset + 32;
    }
    Pack pack = GraphicsPack(copy ? Instruction::ScrollCopy : Instruction::ScrollPreset);
    SetData(pack, 1, horizontal);
    SetData(pack, 2, vertical);
    out.WritePack(pack);
}

void Create_Pack_Empty(PackSink& out) {
    // An all-zero pack has command 0, which the decoder passes over.
    out.WritePack(EmptyPack);
}

}  // namespace cdg

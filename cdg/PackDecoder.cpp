/*
 * Turns a stream of CD+G packs into the screen memory, palette, border and origin held in a shared
 * DisplayState. ShowCode is the single entry point. It resets on packs 0 and 1 and sends every
 * other pack through Dispatch to one handler per graphics instruction; each handler edits the
 * state and sets changed. After the pack, ShowCode asks the host for a checkpoint every
 * CheckpointInterval packs, and for a repaint when the pack falls on a repaint slot, something
 * changed and catch-up is off. Scrolls build the moved memory in the decoder's own scratch buffer
 * and swap it in.
 */
#include "cdg/PackDecoder.h"

#include <algorithm>
#include <cstring>

namespace cdg {
namespace {

// Data byte k sits after the four header bytes; every caller here passes k from 0 to 15.
constexpr std::uint8_t Data(PackView pack, int k) {
    return pack[static_cast<std::size_t>(DataOffset + k)];
}

// A 4-bit colour component c becomes c * 17: 0 -> 0, 8 -> 136, 15 -> 255.
constexpr std::uint8_t Expand(int component) {
    // Only the low nibble counts, so a component of 0x1F expands as 15.
    return static_cast<std::uint8_t>((component & 0x0F) * 17);
}

}  // namespace

PackDecoder::PackDecoder(DisplayState& state, DecoderHost* host) : state_(state), host_(host) {}

void PackDecoder::ShowCode(std::int32_t packNumber, PackView pack) {
    // Pack 1 resets before it is decoded, so a stream played from its start begins on a black,
    // cleared screen with the rest origin.
    if (packNumber == 0 || packNumber == 1) {
        Reset();
    }
    if (packNumber == 0) {
        // The reset request repaints whatever catch-up says; there is no pack to decode.
        if (host_ != nullptr) {
            host_->PaintDisplay();
        }
        return;
    }

    // showNow is set before Dispatch so that the border and colour table handlers can override it
    // for this pack. With RepaintInterval 15, packs 15, 30, 45 and so on repaint unless a Load
    // Colour Table Low lands there.
    state_.showNow = packNumber % RepaintInterval == 0;
    Dispatch(pack);

    // The checkpoint comes after the pack is applied, so checkpoint n holds the state after pack
    // n; the n > 0 test keeps negative multiples out.
    if (packNumber > 0 && packNumber % CheckpointInterval == 0 && host_ != nullptr) {
        host_->SaveCheckpoint(packNumber);
    }
    // A repaint needs all three: a repaint slot, a change since the host's last repaint cleared
    // changed, and no catch-up.
    if (state_.showNow && state_.changed && !catchUp_ && host_ != nullptr) {
        host_->PaintDisplay();
    }
}

// Black palette, zero pixels and border, rest origin; changed is set so that the next repaint
// shows the blank screen.
void PackDecoder::Reset() {
    state_.palette.fill(0);
    state_.originX = RestOriginX;
    state_.originY = RestOriginY;
    std::fill(state_.pixels.begin(), state_.pixels.end(), 0);
    state_.border = 0;
    state_.changed = true;
}

void PackDecoder::Dispatch(PackView pack) {
    // Only the low six bits of the command and instruction bytes count; packs of any other command
    // leave the state untouched.
    if ((pack[0] & 0x3F) != GraphicsCommand) {
        return;
    }
    switch (pack[1] & 0x3F) {
        case Instruction::MemoryPreset:
            MemoryPreset(pack);
            break;
        case Instruction::BorderPreset:
            // A border change forces a repaint on this pack even off the repaint slots.
            state_.border = Data(pack, 0) & 0x0F;
            state_.changed = true;
            state_.showNow = true;
            break;
        case Instruction::TileBlock:
            TileBlock(pack, false);
            break;
        case Instruction::TileBlockXor:
            TileBlock(pack, true);
            break;
        case Instruction::ScrollPreset:
            Scroll(pack, true);
            break;
        case Instruction::ScrollCopy:
            Scroll(pack, false);
            break;
        // A low load never repaints, even on a repaint slot, and a high load always does, so a
        // palette change normally shows with both halves loaded.
        case Instruction::LoadColourTableLow:
            LoadColours(pack, 0);
            state_.showNow = false;
            break;
        case Instruction::LoadColourTableHigh:
            LoadColours(pack, 8);
            state_.showNow = true;
            break;
        default:
            // Define Transparent Colour and every unknown instruction change nothing.
            break;
    }
}

void PackDecoder::MemoryPreset(PackView pack) {
    // The repeat count in data byte 1 is deliberately ignored: every repeat clears.
    std::fill(state_.pixels.begin(), state_.pixels.end(), Data(pack, 0) & 0x0F);
    state_.originX = RestOriginX;
    state_.originY = RestOriginY;
    state_.changed = true;
}

void PackDecoder::TileBlock(PackView pack, bool xorMode) {
    const int colour0 = Data(pack, 0) & 0x0F;
    const int colour1 = Data(pack, 1) & 0x0F;
    // Row keeps five bits and column six, so values up to 31 and 63 reach the range check below.
    const int row = Data(pack, 2) & 0x1F;
    const int column = Data(pack, 3) & 0x3F;
    // The channel joins bits 5-4 of data byte 0 as its high two bits with bits 5-4 of data byte 1.
    // For example, byte 0 = 0x10 gives channel 4 and the tile is skipped; byte 1 = 0x10 gives
    // channel 1 and it is drawn.
    const int channel = ((Data(pack, 0) & 0x30) >> 2) + ((Data(pack, 1) & 0x30) >> 4);
    if (row >= TileRows || column >= TileColumns || channel > 1) {
        return;
    }
    // Tile (column, row) covers pixels 6*column to 6*column+5 and 12*row to 12*row+11, so the last
    // tile, 49 by 17, ends at 299, 215.
    const int left = TileWidth * column;
    const int top = TileHeight * row;
    for (int k = 0; k < TileHeight; ++k) {
        const int bits = Data(pack, 4 + k) & 0x3F;
        std::uint8_t* line = &state_.At(left, top + k);
        for (int i = 0; i < TileWidth; ++i) {
            // Bit 5 is the leftmost pixel.
            const int colour = (bits >> (5 - i)) & 1 ? colour1 : colour0;
            // XOR mode combines the stored index with the chosen one, e.g. 5 ^ 3 = 6; the result
            // stays within 0-15 since both inputs do.
            line[i] = static_cast<std::uint8_t>(xorMode ? (line[i] ^ colour) : colour);
        }
    }
    state_.changed = true;
}

void PackDecoder::Scroll(PackView pack, bool preset) {
    const std::uint8_t colour = Data(pack, 0) & 0x0F;
    // Bits 5-4 of data bytes 1 and 2 are the horizontal and vertical commands (1 and 2 move, 0 and
    // 3 do not); the offset takes bits 2-0 horizontally and bits 3-0 vertically.
    const int hCommand = (Data(pack, 1) & 0x3F) >> 4;
    const int hOffset = Data(pack, 1) & 0x07;
    const int vCommand = (Data(pack, 2) & 0x3F) >> 4;
    const int vOffset = Data(pack, 2) & 0x0F;

    // The new pixel at (x, y) is the old one at ((x + dx) mod 300, (y + dy) mod 216).
    const int dx = hCommand == 1 ? MemoryWidth - TileWidth : hCommand == 2 ? TileWidth : 0;
    const int dy = vCommand == 1 ? MemoryHeight - TileHeight : vCommand == 2 ? TileHeight : 0;

    if (preset) {
        // Fill the strip that wraps round to the entering edge.
        if (hCommand == 1 || hCommand == 2) {
            // The strip is filled before the rotation, at the edge that wraps: for command 1,
            // columns 294-299 become the new columns 0-5.
            const int first = hCommand == 1 ? MemoryWidth - TileWidth : 0;
            for (int y = 0; y < MemoryHeight; ++y) {
                std::memset(&state_.At(first, y), colour, TileWidth);
            }
        }
        if (vCommand == 1 || vCommand == 2) {
            // Likewise rows 204-215 become the new rows 0-11 for command 1, and rows 0-11 become
            // rows 204-215 for command 2.
            const int first = vCommand == 1 ? MemoryHeight - TileHeight : 0;
            std::memset(&state_.At(0, first), colour,
                        static_cast<std::size_t>(MemoryWidth * TileHeight));
        }
    }

    // The origin is set from the offsets even when nothing moves, so a scroll with commands 0 only
    // shifts the visible window, by up to 7 and 15 pixels.
    state_.originX = RestOriginX + hOffset;
    state_.originY = RestOriginY + vOffset;

    if (dx != 0 || dy != 0) {
        // Rotating the memory as one line of bytes by dy rows and dx pixels puts every
        // pixel right except the dx that wrapped round within each row; those follow.
        const std::uint8_t* from = state_.pixels.data();
        std::uint8_t* to = scratch_.data();
        const auto total = static_cast<std::size_t>(MemoryWidth * MemoryHeight);
        // Rotating by shift gives to[j] = from[(j + shift) mod 64800], which for pixel (x, y) is
        // the old (x + dx, y + dy) while x + dx < 300. With dx = 6 and dy = 0, pixel (294, 0)
        // would take (0, 1); the loop below gives it (0, 0).
        const auto shift = static_cast<std::size_t>(dy * MemoryWidth + dx);
        std::memcpy(to, from + shift, total - shift);
        std::memcpy(to + (total - shift), from, shift);
        if (dx != 0) {
            for (int y = 0; y < MemoryHeight; ++y) {
                std::memcpy(to + y * MemoryWidth + (MemoryWidth - dx),
                            from + ((y + dy) % MemoryHeight) * MemoryWidth,
                            static_cast<std::size_t>(dx));
            }
        }
        // Swapping keeps both buffers at full size; the old memory becomes the scratch of the next
        // scroll.
        state_.pixels.swap(scratch_);
    }
    state_.changed = true;
}

// Each colour takes two data bytes: red is bits 5-2 of the first, green is bits 1-0 of the first
// above bits 5-4 of the second, and blue is bits 3-0 of the second. Bytes 0x3F, 0x3F give 15, 15,
// 15, which expands to white. first is 0 or 8, the entry of the first of the eight colours.
void PackDecoder::LoadColours(PackView pack, int first) {
    for (int i = 0; i < 8; ++i) {
        const int a = Data(pack, 2 * i);
        const int b = Data(pack, 2 * i + 1);
        const auto entry = static_cast<std::size_t>(first + i) * 3;
        state_.palette[entry] = Expand((a >> 2) & 0x0F);
        state_.palette[entry + 1] = Expand(((a & 0x03) << 2) + ((b >> 4) & 0x03));
        state_.palette[entry + 2] = Expand(b & 0x0F);
    }
    state_.changed = true;
}

}  // namespace cdg

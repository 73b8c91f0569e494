#pragma once
// ShowCode: applies one pack to the display state and tells the host when to repaint
// and when to keep a checkpoint.

#include <cstdint>
#include <vector>

#include "cdg/DisplayState.h"
#include "cdg/Pack.h"

namespace cdg {

class DecoderHost {
public:
    virtual ~DecoderHost() = default;
    // Show the screen now. The host's repaint clears DisplayState::changed.
    virtual void PaintDisplay() = 0;
    // Called after pack n when n > 0 is a multiple of CheckpointInterval.
    virtual void SaveCheckpoint(std::int32_t packNumber) = 0;
};

inline constexpr std::int32_t CheckpointInterval = 3000;
// Without catch-up a busy stream is repainted at most every RepaintInterval packs.
inline constexpr std::int32_t RepaintInterval = 15;

class PackDecoder {
public:
    // The host may be null (nothing is repainted or kept then); both must outlive the decoder.
    explicit PackDecoder(DisplayState& state, DecoderHost* host = nullptr);

    // Decodes pack number n (counted from 1). Packs 0 and 1 first reset the screen;
    // pack 0 is only that reset and a repaint, and its bytes are not read.
    void ShowCode(std::int32_t packNumber, PackView pack);

    // While catch-up is set (many packs fed at once) the decoder makes no repaint of its own.
    void SetCatchUp(bool on) { catchUp_ = on; }
    bool CatchUp() const { return catchUp_; }

    DisplayState& State() { return state_; }

private:
    void Reset();
    void Dispatch(PackView pack);
    void MemoryPreset(PackView pack);
    void TileBlock(PackView pack, bool xorMode);
    void Scroll(PackView pack, bool preset);
    void LoadColours(PackView pack, int first);

    DisplayState& state_;
    DecoderHost* host_;
    bool catchUp_ = false;
    // A scroll writes the shifted memory here and swaps it with the display memory.
    std::vector<std::uint8_t> scratch_ = std::vector<std::uint8_t>(MemoryWidth * MemoryHeight, 0);
};

}  // namespace cdg

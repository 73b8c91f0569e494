// Any bytes as a pack stream: decoding, repainting, checkpoints and rendering must stay
// inside the display memory whatever the packs say.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "cdg/PackDecoder.h"
#include "cdg/Renderer.h"

namespace {

class FuzzHost : public cdg::DecoderHost {
public:
    explicit FuzzHost(cdg::DisplayState& state) : state_(state) {}
    void PaintDisplay() override {
        // The visible window is what a repaint reads; sample it cheaply.
        sum_ += cdg::VisibleIndex(state_, 287, 191) + cdg::VisibleIndex(state_, 0, 0);
        state_.changed = false;
    }
    void SaveCheckpoint(std::int32_t) override { saved = cdg::Checkpoint::Take(state_); }
    std::optional<cdg::Checkpoint> saved;

private:
    cdg::DisplayState& state_;
    int sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cdg::DisplayState state;
    FuzzHost host(state);
    cdg::PackDecoder decoder(state, &host);
    std::int32_t number = 0;
    for (std::size_t at = 0; at + cdg::PackBytes <= size; at += cdg::PackBytes) {
        cdg::Pack pack;
        std::memcpy(pack.data(), data + at, pack.size());
        // Short inputs still reach the checkpoint hook: the first byte picks the numbering.
        number = number == 0 && (data[0] & 1) ? 2999 : number + 1;
        decoder.SetCatchUp((pack[3] & 0x80) != 0);
        decoder.ShowCode(number, pack);
    }
    if (host.saved) {
        host.saved->Restore(state);
    }
    cdg::RenderVisible(state, 1 + static_cast<int>(size % 2));
    return 0;
}

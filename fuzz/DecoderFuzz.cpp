// Any bytes as a pack stream: decoding, repainting, checkpoints and rendering must stay
// inside the display memory whatever the packs say.
//
// Speed matters here: the run ran at under 200 inputs a second while every input rendered
// the whole 288 x 192 picture (55 000 instrumented lookups and a fresh picture buffer) and
// made its screen, decoder and checkpoint afresh. Those live for the whole run now, reset
// for each input (pack 0 is the reset), and the lookup the picture is made of is checked
// along the window's four edges, where the display origin could take it outside.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    void SaveCheckpoint(std::int32_t) override {
        saved = cdg::Checkpoint::Take(state_);
        hasSaved = true;
    }
    cdg::Checkpoint saved;
    bool hasSaved = false;

private:
    cdg::DisplayState& state_;
    int sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static cdg::DisplayState state;
    static FuzzHost host(state);
    static cdg::PackDecoder decoder(state, &host);
    decoder.SetCatchUp(false);
    decoder.ShowCode(0, cdg::EmptyPack);
    host.hasSaved = false;
    std::int32_t number = 0;
    for (std::size_t at = 0; at + cdg::PackBytes <= size; at += cdg::PackBytes) {
        cdg::Pack pack;
        std::memcpy(pack.data(), data + at, pack.size());
        // Short inputs still reach the checkpoint hook: the first byte picks the numbering.
        number = number == 0 && (data[0] & 1) ? 2999 : number + 1;
        decoder.SetCatchUp((pack[3] & 0x80) != 0);
        decoder.ShowCode(number, pack);
    }
    if (host.hasSaved) {
        host.saved.Restore(state);
    }
    int sum = 0;
    for (int x = 0; x < cdg::VisibleWidth; ++x) {
        sum += cdg::VisibleIndex(state, x, 0) + cdg::VisibleIndex(state, x, cdg::VisibleHeight - 1);
    }
    for (int y = 0; y < cdg::VisibleHeight; ++y) {
        sum += cdg::VisibleIndex(state, 0, y) + cdg::VisibleIndex(state, cdg::VisibleWidth - 1, y);
    }
    if (sum < 0) {
        std::abort();
    }
    return 0;
}

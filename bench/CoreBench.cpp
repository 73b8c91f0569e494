// Figures of the CD+G core: the decoder over a whole song and per kind of pack, the
// longest rebuild after a jump, and the tile encoder over one full picture.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/MixedStream.h"
#include "cdg/DisplayState.h"
#include "cdg/IndexedPicture.h"
#include "cdg/PackDecoder.h"
#include "cdg/PackSink.h"
#include "cdg/TileEncoder.h"

namespace {

const std::vector<cdg::Pack>& MixedStream() {
    static const std::vector<cdg::Pack> stream = bench::MakeMixedStream();
    return stream;
}

// Repaints cost nothing here, so the figures are the decoder's own; the counts show that
// the repaint and checkpoint schedule still ran.
class CountingHost final : public cdg::DecoderHost {
public:
    explicit CountingHost(cdg::DisplayState& display) : display_(display) {}
    void PaintDisplay() override {
        ++paints;
        display_.changed = false;
    }
    void SaveCheckpoint(std::int32_t) override { ++checkpoints; }

    std::int64_t paints = 0;
    std::int64_t checkpoints = 0;

private:
    cdg::DisplayState& display_;
};

void DecodeRange(cdg::PackDecoder& decoder, const std::vector<cdg::Pack>& packs, std::int32_t first,
                 std::int32_t last) {
    for (std::int32_t n = first; n <= last; ++n) {
        decoder.ShowCode(n, packs[static_cast<std::size_t>(n - 1)]);
    }
}

void BM_DecodeMixedStream(benchmark::State& state) {
    const std::vector<cdg::Pack>& stream = MixedStream();
    const auto count = static_cast<std::int32_t>(stream.size());
    cdg::DisplayState display;
    CountingHost host(display);
    cdg::PackDecoder decoder(display, &host);
    for (auto _ : state) {
        // Pack 1 resets the screen, so every pass starts from the same state.
        DecodeRange(decoder, stream, 1, count);
        benchmark::DoNotOptimize(display.pixels.data());
        benchmark::ClobberMemory();
    }
    const auto passes = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["repaints"] = static_cast<double>(host.paints) / passes;
    state.counters["checkpoints"] = static_cast<double>(host.checkpoints) / passes;
}
BENCHMARK(BM_DecodeMixedStream)->Unit(benchmark::kMillisecond);

// One kind of pack at a time (0: the empty packs), taken from the mixed stream and repeated
// to fill the interval between two checkpoints: shows which kind a slow song pays for.
void BM_DecodeOneKind(benchmark::State& state) {
    const auto instruction = static_cast<int>(state.range(0));
    std::vector<cdg::Pack> kind;
    for (const cdg::Pack& pack : MixedStream()) {
        const bool empty = pack == cdg::EmptyPack;
        if (instruction == 0 ? empty : !empty && (pack[1] & 0x3F) == instruction) {
            kind.push_back(pack);
        }
    }
    if (kind.empty()) {
        state.SkipWithError("the mixed stream holds no such pack");
        return;
    }
    std::vector<cdg::Pack> packs;
    packs.reserve(cdg::CheckpointInterval);
    while (packs.size() < static_cast<std::size_t>(cdg::CheckpointInterval)) {
        packs.push_back(kind[packs.size() % kind.size()]);
    }

    cdg::DisplayState display;
    CountingHost host(display);
    cdg::PackDecoder decoder(display, &host);
    decoder.ShowCode(0, cdg::EmptyPack);
    for (auto _ : state) {
        // Numbered from 2 so that no pack resets the screen.
        for (std::int32_t n = 0; n < cdg::CheckpointInterval; ++n) {
            decoder.ShowCode(n + 2, packs[static_cast<std::size_t>(n)]);
        }
        benchmark::DoNotOptimize(display.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cdg::CheckpointInterval);
    state.SetLabel(instruction == 0 ? "empty" : "instruction " + std::to_string(instruction));
}
BENCHMARK(BM_DecodeOneKind)
    ->Arg(0)
    ->Arg(cdg::Instruction::MemoryPreset)
    ->Arg(cdg::Instruction::BorderPreset)
    ->Arg(cdg::Instruction::TileBlock)
    ->Arg(cdg::Instruction::ScrollPreset)
    ->Arg(cdg::Instruction::ScrollCopy)
    ->Arg(cdg::Instruction::DefineTransparentColour)
    ->Arg(cdg::Instruction::LoadColourTableLow)
    ->Arg(cdg::Instruction::LoadColourTableHigh)
    ->Arg(cdg::Instruction::TileBlockXor)
    ->Unit(benchmark::kMicrosecond);

// A jump restores checkpoint k and decodes up to 3000 packs in catch-up, as the player
// does; the whole rebuild should stay under a millisecond.
void BM_RebuildFromCheckpoint(benchmark::State& state) {
    const std::vector<cdg::Pack>& stream = MixedStream();
    const auto checkpoint = static_cast<std::int32_t>(state.range(0)) * cdg::CheckpointInterval;
    cdg::DisplayState display;
    CountingHost host(display);
    cdg::PackDecoder decoder(display, &host);
    DecodeRange(decoder, stream, 1, checkpoint);
    const cdg::Checkpoint saved = cdg::Checkpoint::Take(display);

    for (auto _ : state) {
        saved.Restore(display);
        decoder.SetCatchUp(true);
        DecodeRange(decoder, stream, checkpoint + 1, checkpoint + cdg::CheckpointInterval);
        decoder.SetCatchUp(false);
        host.PaintDisplay();  // the repaint that ends a catch-up
        benchmark::DoNotOptimize(display.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cdg::CheckpointInterval);
}
BENCHMARK(BM_RebuildFromCheckpoint)->ArgName("checkpoint")->Arg(1)->Unit(benchmark::kMicrosecond);

void FillRandom(cdg::IndexedPicture& picture, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (std::uint8_t& pixel : picture.pixels) {
        pixel = static_cast<std::uint8_t>(random() % 16);
    }
}

// Every tile of a noisy picture over a different noisy screen: the most values per tile,
// so the most packs and the longest plans.
void BM_EncodePicture(benchmark::State& state) {
    cdg::IndexedPicture current;
    cdg::IndexedPicture reference;
    FillRandom(current, 1);
    FillRandom(reference, 2);
    cdg::TileEncoder encoder(current, reference);
    constexpr int Columns = cdg::VisibleWidth / cdg::TileWidth;
    constexpr int Rows = cdg::VisibleHeight / cdg::TileHeight;
    cdg::PackCollector sink;
    sink.packs.reserve(Columns * Rows * cdg::MaxTilePacks);

    for (auto _ : state) {
        sink.packs.clear();
        for (int r = 1; r <= Rows; ++r) {
            for (int c = 1; c <= Columns; ++c) {
                encoder.CreateTile(sink, c, r, -1, -1, 0, 0);
            }
        }
        benchmark::DoNotOptimize(sink.packs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Columns * Rows);
    state.counters["packs"] = static_cast<double>(sink.packs.size());
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

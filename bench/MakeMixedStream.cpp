// make_mixed_stream OUT.cdg: writes the benchmark's mixed stream as a track file, for
// whole-process comparisons, and prints what it holds.

#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/MixedStream.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackOutput.h"

namespace {

// Pairs each printed kind with its index in a PackMix: 0 for empty packs, otherwise the
// instruction number, as CountPacks files them. Rows print in this order, and a kind missing here
// is counted but never shown.
constexpr std::pair<int, std::string_view> Kinds[] = {
    {0, "empty"},
    {cdg::Instruction::MemoryPreset, "Memory Preset"},
    {cdg::Instruction::BorderPreset, "Border Preset"},
    {cdg::Instruction::TileBlock, "Tile Block"},
    {cdg::Instruction::ScrollPreset, "Scroll Preset"},
    {cdg::Instruction::ScrollCopy, "Scroll Copy"},
    {cdg::Instruction::DefineTransparentColour, "Define Transparent Colour"},
    {cdg::Instruction::LoadColourTableLow, "Load Colour Table Low"},
    {cdg::Instruction::LoadColourTableHigh, "Load Colour Table High"},
    {cdg::Instruction::TileBlockXor, "Tile Block XOR"},
};

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 for wrong usage and 1 for a file error, below.
    if (argc != 2) {
        std::cerr << "usage: make_mixed_stream OUT.cdg\n";
        return 2;
    }
    const std::vector<cdg::Pack> stream = bench::MakeMixedStream();
    try {
        cdg::BinaryFile file = cdg::BinaryFile::Create(argv[1]);
        cdg::PackOutput output(file, cdg::OutputMode::Cdg);
        for (const cdg::Pack& pack : stream) {
            output.WritePack(pack);
        }
        // Closing inside the try lets a failure while finishing the file report the same way as a
        // failure to create or write it.
        file.Close();
    } catch (const cdg::FileError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    // Counted only after the file is written, so a file error prints no summary.
    const bench::PackMix mix = bench::CountPacks(stream);
    std::cout << argv[1] << ": " << stream.size() << " packs\n";
    for (const auto& [instruction, name] : Kinds) {
        std::cout << "  " << mix[static_cast<std::size_t>(instruction)] << " " << name << "\n";
    }
    return 0;
}

#pragma once
// WritePack: the one way packs reach a track file, as a plain .cdg stream or as .bin
// sectors that carry 2352 bytes of audio beside every four packs.

#include <array>
#include <cstdint>
#include <vector>

#include "cdg/BinaryFile.h"
#include "cdg/PackSink.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"

namespace cdg {

enum class OutputMode { Cdg, Bin };

class PackOutput final : public PackSink {
public:
    // The file must be open for writing and empty; the audio source (a WAV checked by
    // WavFileCheck) is optional and only used in .bin mode. Both must outlive the output.
    PackOutput(BinaryFile& file, OutputMode mode, WavSource* audio = nullptr);

    // Appends the pack. In .bin mode a sector goes out after every fourth pack, so the
    // writer of a .bin ends it on a multiple of four packs.
    void WritePack(const Pack& pack) override;

    std::uint32_t PackCount() const { return packCount_; }

private:
    BinaryFile& file_;
    OutputMode mode_;
    WavSource* audio_;
    std::uint32_t packCount_ = 0;
    std::array<std::uint8_t, SectorBytes> sector_{};
};

}  // namespace cdg

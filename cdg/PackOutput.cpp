/*
 * Writes each pack either straight to the file or into a sector buffer laid out as the audio bytes
 * followed by four pack slots; the sector goes out once its fourth slot is filled.
 */
#include "cdg/PackOutput.h"

#include <algorithm>

namespace cdg {

PackOutput::PackOutput(BinaryFile& file, OutputMode mode, WavSource* audio)
    : file_(file), mode_(mode), audio_(audio) {}

void PackOutput::WritePack(const Pack& pack) {
    ++packCount_;
    if (mode_ == OutputMode::Cdg) {
        file_.Append(pack);
        return;
    }
    // Pack n (counted from 1) takes slot (n - 1) mod 4, so packs 1-4 fill slots 0-3 and the fourth
    // sends the sector.
    const auto slot = static_cast<std::size_t>((packCount_ - 1) % PacksPerSector);
    std::copy(pack.begin(), pack.end(), sector_.begin() + SectorAudioBytes + PackBytes * slot);
    if (packCount_ % PacksPerSector != 0) {
        return;
    }
    const std::span<std::uint8_t> audio(sector_.data(), SectorAudioBytes);
    // Without a source the audio bytes keep the zeros the buffer starts with.
    if (audio_ != nullptr) {
        audio_->ReadNext(audio);  // zeros once the audio has run out
    }
    file_.Append(sector_);
}

}  // namespace cdg

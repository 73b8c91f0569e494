#include "player/engine/TrackImages.h"

#include <algorithm>
#include <cstring>

#include "cdg/TrackGeometry.h"

namespace engine {

namespace {

void PutLe(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

// The header's bytes from `offset` into out; the count copied.
std::size_t CopyHeader(const std::array<std::uint8_t, WavImageHeaderBytes>& header,
                       std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset >= WavImageHeaderBytes) {
        return 0;
    }
    const auto count = std::min<std::size_t>(out.size(), WavImageHeaderBytes - offset);
    std::memcpy(out.data(), header.data() + offset, count);
    return count;
}

// Reads what it can; a failed read counts as the end of the file.
std::size_t ReadQuietly(const cdg::BinaryFile& file, std::uint64_t offset,
                        std::span<std::uint8_t> out) {
    try {
        return file.ReadAt(offset, out);
    } catch (const cdg::FileError&) {
        return 0;
    }
}

}  // namespace

std::array<std::uint8_t, WavImageHeaderBytes> WavImageHeader(std::uint64_t audioBytes) {
    // The header counts in 32 bits. Past that (6 h 45 min of CD audio) both lengths say
    // 0xFFFFFFFF, "to the end of the file", as FFmpeg reads them; a count cut to 32 bits
    // would end the sound hours early.
    const bool tooLong = audioBytes + 38 > 0xFFFFFFFFu;
    std::array<std::uint8_t, WavImageHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    PutLe(h.data() + 4, tooLong ? 0xFFFFFFFFu : audioBytes + 38, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    PutLe(h.data() + 16, 18, 4);  // an 18-byte format block: the last two bytes say "no extra"
    PutLe(h.data() + 20, 1, 2);
    PutLe(h.data() + 22, 2, 2);
    PutLe(h.data() + 24, 44100, 4);
    PutLe(h.data() + 28, 176400, 4);
    PutLe(h.data() + 32, 4, 2);
    PutLe(h.data() + 34, 16, 2);
    PutLe(h.data() + 36, 0, 2);
    std::memcpy(h.data() + 38, "data", 4);
    PutLe(h.data() + 42, tooLong ? 0xFFFFFFFFu : audioBytes, 4);
    return h;
}

FilePacks::FilePacks(std::shared_ptr<const cdg::BinaryFile> file, Kind kind)
    : file_(std::move(file)), kind_(kind) {
    const std::uint64_t size = file_->Size();
    count_ = kind_ == Kind::Cdg
                 ? static_cast<std::int64_t>(size / cdg::PackBytes)
                 : static_cast<std::int64_t>(size / cdg::SectorBytes) * cdg::PacksPerSector;
}

void FilePacks::Read(std::int64_t first, std::span<cdg::Pack> out) const {
    std::fill(out.begin(), out.end(), cdg::EmptyPack);
    if (out.empty()) {
        return;
    }
    if (kind_ == Kind::Cdg) {
        const std::span<std::uint8_t> bytes(out.front().data(), out.size() * cdg::PackBytes);
        ReadQuietly(*file_, cdg::CdgPackOffset(first), bytes);
        return;
    }
    // Whole sectors from the one holding the first pack to the one holding the last.
    const std::int64_t last = first + static_cast<std::int64_t>(out.size()) - 1;
    const std::int64_t firstSector = first / cdg::PacksPerSector;
    const std::int64_t sectors = last / cdg::PacksPerSector - firstSector + 1;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(sectors) * cdg::SectorBytes);
    const std::size_t got =
        ReadQuietly(*file_, static_cast<std::uint64_t>(firstSector) * cdg::SectorBytes, chunk);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t pack = first + static_cast<std::int64_t>(i);
        const std::uint64_t at =
            cdg::BinPackOffset(pack) - static_cast<std::uint64_t>(firstSector) * cdg::SectorBytes;
        if (at + cdg::PackBytes <= got) {
            std::memcpy(out[i].data(), chunk.data() + at, cdg::PackBytes);
        }
    }
}

std::size_t SilenceImage::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset >= Size()) {
        return 0;
    }
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), Size() - offset));
    const std::size_t header = CopyHeader(WavImageHeader(audioBytes_), offset, out.first(count));
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(header),
              out.begin() + static_cast<std::ptrdiff_t>(count), 0);
    return count;
}

BinAudioImage::BinAudioImage(std::shared_ptr<const cdg::BinaryFile> file, std::uint64_t audioBytes)
    : file_(std::move(file)), audioBytes_(audioBytes), sectors_(file_->Size() / cdg::SectorBytes) {}

std::size_t BinAudioImage::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset >= Size()) {
        return 0;
    }
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), Size() - offset));
    std::size_t done = CopyHeader(WavImageHeader(audioBytes_), offset, out.first(count));
    // The audio bytes, sector by sector: each piece lies inside one sector's audio.
    while (done < count) {
        const std::uint64_t audio = offset + done - WavImageHeaderBytes;
        const std::uint64_t sector = audio / cdg::SectorAudioBytes;
        const std::uint64_t within = audio % cdg::SectorAudioBytes;
        const auto piece = static_cast<std::size_t>(
            std::min<std::uint64_t>(count - done, cdg::SectorAudioBytes - within));
        std::size_t got = 0;
        if (sector < sectors_) {
            got = ReadQuietly(*file_, sector * cdg::SectorBytes + within, out.subspan(done, piece));
        }
        // Past the whole sectors, and where the file has since been cut short: silence.
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(done + got),
                  out.begin() + static_cast<std::ptrdiff_t>(done + piece), 0);
        done += piece;
    }
    return count;
}

}  // namespace engine

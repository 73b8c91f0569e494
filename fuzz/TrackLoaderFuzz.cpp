// Any bytes as a .zip track: the loader opens the archive, picks its first .cdg and audio
// members, measures the audio and balances the lists, then every pack and every byte of the
// sounds is read, without touching memory it does not own or allocating from what the
// archive claims.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/MeasureOnlyPlayer.h"
#include "player/engine/TrackLoader.h"

namespace {

// Measures an archive's audio member by its size, as if every one were a sound; the audio
// decoder has a target of its own.
class MeasuringPlayer final : public audio::MeasureOnlyPlayer {
public:
    int FileDuration(const std::string&) override { return 0; }
    int MemoryDuration(const audio::SoundBytes& bytes) override {
        return bytes ? static_cast<int>(bytes->Size() % 100000) : 0;
    }
};

// The file each input is written to, removed when the run ends.
struct TrackFile {
    std::string path = "/tmp/gs-fuzz-track-" + std::to_string(::getpid()) + ".zip";
    ~TrackFile() { std::remove(path.c_str()); }
};

const std::string& TrackPath() {
    static const TrackFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = TrackPath();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    MeasuringPlayer player;
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    if (loader.AddMedia(path).empty()) {
        unsigned sum = 0;
        // Inputs are at most 64 KB: so are the packs and sounds taken from them. Past that
        // come the empty packs and the silence that balance the lists, read at their ends.
        const std::int64_t packs = media.PackCount();
        for (std::int64_t p = 0; p < packs && p < 3000; ++p) {
            sum += media.packs.At(p)[1];
        }
        sum += media.packs.At(packs - 1)[1] + media.packs.At(packs)[1];
        std::vector<std::uint8_t> chunk(65536);
        for (const engine::MediaSegment& segment : media.segments) {
            sum += static_cast<unsigned>(segment.data->ReadAt(0, chunk));
            const std::uint64_t size = segment.data->Size();
            sum += static_cast<unsigned>(segment.data->ReadAt(size > 100 ? size - 100 : 0, chunk));
        }
        volatile unsigned keep = sum;
        (void)keep;
    }
    return 0;
}

// Any bytes as an in-memory audio file: opening, measuring, reading and seeking finish
// without touching memory they do not own, whatever the container claims.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes =
        std::make_shared<const audio::MemorySound>(std::vector<std::uint8_t>(data, data + size));
    auto decoder = audio::SoundDecoder::OpenMemory(bytes, 44100);
    if (!decoder) {
        return 0;
    }
    const std::int64_t frames = decoder->MeasureFrames();
    std::vector<float> left(4096), right(4096);
    // A few seconds at most: enough to reach every path without slow inputs.
    for (int block = 0; block < 32 && decoder->Read(left.data(), right.data(), left.size()) > 0;
         ++block) {
    }
    decoder->Seek(frames > 0 ? frames / 2 : 1000);
    decoder->Read(left.data(), right.data(), left.size());
    return 0;
}

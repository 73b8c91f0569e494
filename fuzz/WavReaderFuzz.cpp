// Any bytes as a WAV file: the reader accepts or refuses, never reads outside the data
// and never loops.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cdg/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cdg::MemoryBytes bytes({data, size});
    try {
        const cdg::WavAudioSpan audio = cdg::LocateWavAudio(bytes);
        if (audio.offset > size || audio.offset + audio.bytes != size) {
            std::abort();
        }
    } catch (const cdg::FileError&) {
    }
    return 0;
}

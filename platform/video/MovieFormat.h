#pragma once
// What a movie is made of: the container (which decides the codecs), the picture size,
// the frame rate and the rate of the sound given to it.

#include <cstdint>

namespace video {

enum class Container {
    Mp4,       // H.264 + AAC
    Matroska,  // H.264 + AAC
    WebM,      // VP9 + Opus
};

struct MovieSettings {
    Container container = Container::Mp4;
    int width = 1280;  // even: the colour planes are half the size each way
    int height = 720;
    int fps = 30;
    int sampleRate = 44100;  // of the stereo samples the writer is given
};

// "H.264 + AAC in MP4" and the like, for what a command reports.
const char* Describe(Container container);

// One 4:2:0 picture to fill in: Y for every pixel, Cb and Cr (u, v) for every 2 x 2 block.
struct YuvPlanes {
    std::uint8_t* y = nullptr;
    int yStride = 0;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
    int uvStride = 0;
    int width = 0;
    int height = 0;
};

}  // namespace video

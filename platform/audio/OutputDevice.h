#pragma once
// One SDL2 audio output device playing 32-bit float stereo from a render callback.

#include <cstdint>
#include <string>

namespace audio {

class OutputDevice {
public:
    // Called on SDL's audio thread: fill `frames` interleaved stereo frames. It must not
    // wait, lock or allocate.
    using RenderFunction = void (*)(void* user, float* out, int frames);

    OutputDevice();
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    // SDL's audio starts at the first of these calls, not before: measuring and decoding
    // never touch the sound system.
    int Count();
    std::string Name(int index);
    // The device an empty name opens, as the sound system names it; where it does not say,
    // the first device of the list.
    std::string DefaultName();

    // Opens and starts a device by name (empty: the system's default). The device chooses
    // the rate; everything before it resamples to Rate().
    bool Open(const std::string& name, RenderFunction render, void* user);
    void Close();
    bool IsOpen() const { return id_ != 0; }
    const std::string& OpenName() const { return name_; }
    int Rate() const { return rate_; }
    // Frames handed out but not yet heard when a callback returns.
    int LatencyFrames() const { return latency_; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    bool Ready();

    RenderFunction render_ = nullptr;
    void* user_ = nullptr;
    bool ready_ = false;
    bool tried_ = false;
    std::uint32_t id_ = 0;
    std::string name_;
    int rate_ = 44100;
    int latency_ = 0;
};

}  // namespace audio

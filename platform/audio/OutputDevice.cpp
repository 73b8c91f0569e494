#include "platform/audio/OutputDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace audio {
namespace {

// Small buffers keep volume and balance changes quick; 512 frames is about 12 ms.
constexpr int BufferFrames = 512;
// The dummy driver (tests, machines without sound) paces itself by sleeping whole
// milliseconds per buffer; with 1024 frames it keeps real time within 0.1 %, where 512
// frames run 5 % fast.
constexpr int DummyBufferFrames = 1024;

// The dummy and disk drivers pace themselves: they take a buffer and then sleep for its
// length, so what they were handed last is what is "heard" now.
bool PacedDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

}  // namespace

OutputDevice::OutputDevice() = default;

bool OutputDevice::Ready() {
    if (!tried_) {
        tried_ = true;
        // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads, and the
        // program could no longer be stopped by them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return ready_;
}

OutputDevice::~OutputDevice() {
    Close();
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int OutputDevice::Count() {
    if (!Ready()) {
        return 0;
    }
    const int count = SDL_GetNumAudioDevices(0);
    return count > 0 ? count : 0;
}

std::string OutputDevice::Name(int index) {
    if (!Ready() || index < 0 || index >= Count()) {
        return {};
    }
    const char* name = SDL_GetAudioDeviceName(index, 0);
    return name != nullptr ? name : "";
}

std::string OutputDevice::DefaultName() {
    if (!Ready()) {
        return {};
    }
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr) {
        std::string text = name;
        SDL_free(name);
        return text;
    }
    return Name(0);
}

bool OutputDevice::Open(const std::string& name, RenderFunction render, void* user) {
    Close();
    if (!Ready()) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(PacedDriver() ? DummyBufferFrames : BufferFrames);
    want.callback = &OutputDevice::Callback;
    want.userdata = this;
    render_ = render;
    user_ = user;
    SDL_AudioSpec have{};
    // SDL converts format and channels itself; the rate is the device's own choice.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        name.empty() ? nullptr : name.c_str(), 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        return false;
    }
    id_ = id;
    name_ = name;
    rate_ = have.freq;
    // The dummy driver plays each buffer while the next one is asked for; real drivers
    // hold at least one more buffer.
    latency_ = PacedDriver() ? 0 : have.samples;
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void OutputDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<OutputDevice*>(self);
    device.render_(device.user_, reinterpret_cast<float*>(stream),
                   bytes / static_cast<int>(2 * sizeof(float)));
}

void OutputDevice::Close() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);  // waits for a running callback to return
        id_ = 0;
        name_.clear();
    }
}

}  // namespace audio

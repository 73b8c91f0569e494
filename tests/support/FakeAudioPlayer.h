#pragma once
// A scripted audio component for engine tests: lengths come from tables, the position is
// set by the test, and every call is logged.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioPlayer.h"

namespace testing_support {

class FakeAudioPlayer final : public audio::AudioPlayer {
public:
    // Lengths in ms of files by path (absent: unusable) and of memory images; a WAV image
    // made by the loader is measured from its header unless memoryDuration says otherwise.
    std::map<std::string, int> fileDurations;
    std::function<int(const audio::SoundBytes&)> memoryDuration;
    // Runs as a file is measured, on the thread that measures it: to make a load slow.
    std::function<void()> whileMeasuring;
    std::vector<std::string> calls;
    std::vector<std::string> devices = {"Speakers"};
    std::string defaultDevice = "Speakers";  // what the system plays on unless told
    bool initialiseWorks = true;
    int position = 0;
    int status = audio::StatusNone;
    std::function<void()> handler;

    int DeviceCount() override { return static_cast<int>(devices.size()); }
    std::string DeviceName(int index) override {
        return index >= 0 && index < DeviceCount() ? devices[static_cast<std::size_t>(index)] : "";
    }
    bool Initialise() override { return Log("Initialise"), initialiseWorks; }
    void SelectDevice(int index) override {
        Log("SelectDevice " + std::to_string(index));
        selected_ = DeviceName(index);
    }
    std::string DeviceInUse() override {
        for (const std::string& device : devices) {
            if (!selected_.empty() && device == selected_) {
                return selected_;
            }
        }
        return defaultDevice;
    }

    int FileDuration(const std::string& path) override {
        if (whileMeasuring) {
            whileMeasuring();
        }
        const auto found = fileDurations.find(path);
        return found == fileDurations.end() ? 0 : found->second;
    }
    int MemoryDuration(const audio::SoundBytes& bytes) override {
        Log("MemoryDuration " + std::to_string(bytes ? bytes->Size() : 0));
        return memoryDuration ? memoryDuration(bytes) : WavImageMs(bytes);
    }
    bool LoadFile(const std::string& path) override {
        Log("LoadFile " + path);
        loaded_ = FileDuration(path);
        return Loaded();
    }
    bool LoadMemory(audio::SoundBytes bytes) override {
        Log("LoadMemory " + std::to_string(bytes ? bytes->Size() : 0));
        loaded_ = memoryDuration ? memoryDuration(bytes) : WavImageMs(bytes);
        return Loaded();
    }
    int LoadedDuration() override { return loaded_; }
    void Close() override {
        Log("Close");
        loaded_ = 0;
        status = audio::StatusNone;
    }
    void Seek(int milliseconds) override {
        Log("Seek " + std::to_string(milliseconds));
        position = milliseconds;
    }
    void Play() override { Log("Play"), status = audio::StatusPlaying; }
    void Pause() override { Log("Pause"), status = audio::StatusPaused; }
    void Stop() override { Log("Stop"), status = audio::StatusStopped; }
    int Position() override { return position; }
    int Status() override { return status; }

    double Volume() override { return volume_; }
    void SetVolume(double volume) override { volume_ = volume; }
    double Balance() override { return balance_; }
    void SetBalance(double balance) override { balance_ = balance; }
    int Key() override { return key_; }
    void SetKey(int semitones) override { key_ = semitones; }
    double Speed() override { return speed_; }
    void SetSpeed(double percent) override {
        Log("SetSpeed " + std::to_string(static_cast<int>(percent)));
        speed_ = percent;
    }
    double GainDb() override { return gainDb_; }
    void SetGainDb(double decibels) override { gainDb_ = decibels; }

    void SetEventHandler(std::function<void()> onEnd, std::function<void()>) override {
        handler = std::move(onEnd);
    }
    void PollEvents() override {}
    std::vector<float> Spectrum(int bands) override {
        return std::vector<float>(static_cast<std::size_t>(bands), 0.0f);
    }

    // Plays the sound to its end, as the real component reports it.
    void FinishSound() {
        status = audio::StatusStopped;
        if (handler) {
            handler();
        }
    }

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
    bool Loaded() const { return loaded_ > 0; }
    // The length of a 44100 Hz 16-bit stereo WAV image from its data size field.
    static int WavImageMs(const audio::SoundBytes& bytes) {
        std::uint8_t first[1] = {0};
        if (!bytes || bytes->Size() < 46 || bytes->ReadAt(0, first) != 1 || first[0] != 'R') {
            return 0;
        }
        const std::uint64_t audioBytes = bytes->Size() - 46;
        return static_cast<int>(audioBytes * 1000 / 176400);
    }

    int loaded_ = 0;
    std::string selected_;
    double volume_ = 100;
    double balance_ = 0;
    int key_ = 0;
    double speed_ = 0;
    double gainDb_ = 0;
};

}  // namespace testing_support

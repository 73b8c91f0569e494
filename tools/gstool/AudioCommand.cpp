// gstool audio render: a sound through the player's decode, key, speed and mix pipeline,
// into a WAV file.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "platform/audio/OfflineRender.h"
#include "player/engine/TrackPaths.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

namespace {

// The rendered WAV goes into a file that replaces the output only once it is whole.
class ReplacingWav final : public audio::WavOutput {
public:
    explicit ReplacingWav(const std::string& path) : file_(path) {}
    void Append(std::span<const std::uint8_t> bytes) override { file_.File().Append(bytes); }
    // WriteAt lets RenderToWav go back to bytes it has already appended.
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        file_.File().WriteAt(offset, bytes);
    }
    void Commit() { file_.Commit(); }

private:
    cdg::ReplacingFile file_;
};

// Options that are not given leave the RenderSettings defaults in place. The WAV is committed only
// when the render returns a frame count of zero or more.
int Render(const VerbArguments& args) {
    const Arguments parsed(args, {"-o", "--key", "--speed", "--volume", "--balance"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("audio render takes one input file");
    }
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("audio render needs -o OUT.wav");
    }
    audio::RenderSettings settings;
    if (const auto key = parsed.Value("--key")) {
        settings.key = static_cast<int>(Arguments::ParseInteger("--key", *key));
    }
    if (const auto speed = parsed.Value("--speed")) {
        settings.speed = Arguments::ParseNumber("--speed", *speed);
    }
    if (const auto volume = parsed.Value("--volume")) {
        settings.volume = Arguments::ParseNumber("--volume", *volume);
    }
    if (const auto balance = parsed.Value("--balance")) {
        settings.balance = Arguments::ParseNumber("--balance", *balance);
    }

    const std::string& input = parsed.Positional().front();
    // The error_code overload keeps exists from throwing, so a path that cannot be examined is
    // reported as not found.
    std::error_code missing;
    if (!std::filesystem::exists(input, missing)) {
        throw cdg::Refused("File not found: " + input);
    }
    cdg::CheckInputFile(input);
    ReplacingWav wav(*output);
    // On a terminal, how far the rendering has come, a few times a second of sound.
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    // shown starts at -1 and stays there until something is drawn, so it also records whether a
    // line needs clearing. Because a line is drawn once seconds - shown >= 5, the first line
    // appears at 4 s of sound and the next ones 5 s after the last line drawn.
    double shown = -1;
    const auto progress = [&](double seconds) {
        if (terminal && seconds - shown >= 5) {
            shown = seconds;
            const int whole = static_cast<int>(seconds);
            // The "\r" makes each update overwrite the last one. For example, 125.7 s gives whole
            // 125, which prints as 2:05.
            std::fprintf(stderr, "\rrendering %s: %d:%02d", input.c_str(), whole / 60, whole % 60);
        }
    };
    const std::int64_t frames = audio::RenderToWav(input, wav, settings, progress);
    if (shown >= 0) {
        // Returns to the start of the line and erases it, so the summary or the error starts on a
        // clean line.
        std::fprintf(stderr, "\r\033[K");
    }
    // A negative frame count is the render's failure signal. Commit is skipped, so the output is
    // not replaced.
    if (frames < 0) {
        throw cdg::Refused(engine::InvalidFormatMessage(input));
    }
    wav.Commit();
    // Seconds are frames divided by RenderRate; for example, at a rate of 44100, 441000 frames
    // would print 10 s.
    std::cout << *output << ": " << frames << " frames, "
              << static_cast<double>(frames) / audio::RenderRate << " s\n";
    return ExitOk;
}

}  // namespace

int RunAudioCommand(const VerbArguments& args) {
    // render is the only sub-verb. It is dropped and the rest of the arguments go to Render.
    if (args.empty() || args.front() != "render") {
        throw UsageError("audio needs render");
    }
    return Render(VerbArguments(args.begin() + 1, args.end()));
}

}  // namespace gstool

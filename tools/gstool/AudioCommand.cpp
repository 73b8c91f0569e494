// gstool audio render: a sound through the player's decode, key, speed and mix pipeline,
// into a WAV file.

#include <iostream>

#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "platform/audio/OfflineRender.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

const char* const AudioUsage =
    "usage: gstool audio render IN -o OUT.wav [--key K] [--speed S] [--volume V] [--balance B]\n"
    "  Plays IN (any audio file the player opens) through the player's pipeline as fast as\n"
    "  possible and writes what would be heard as a 44100 Hz 16-bit stereo WAV.\n"
    "  K: semitones -10 to 10; S: percent -90 to 90; V: 0 to 100 (default 100);\n"
    "  B: -50 (left only) to 50 (right only). Values outside are held to their range.\n";

namespace {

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
    if (!cdg::IsExistingFile(input)) {
        throw cdg::Refused("File not found: " + input);
    }
    const std::int64_t frames = audio::RenderToWav(input, *output, settings);
    if (frames < 0) {
        throw cdg::Refused("Invalid file format");
    }
    std::cout << *output << ": " << frames << " frames, "
              << static_cast<double>(frames) / audio::RenderRate << " s\n";
    return ExitOk;
}

}  // namespace

int RunAudio(const VerbArguments& args) {
    if (args.empty() || args.front() != "render") {
        throw UsageError("audio needs render");
    }
    return Render(VerbArguments(args.begin() + 1, args.end()));
}

}  // namespace gstool

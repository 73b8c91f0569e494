// gstool audio render: a sound through the player's decode, key, speed and mix pipeline,
// into a WAV file.

#include <iostream>

#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "platform/audio/OfflineRender.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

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

int RunAudioCommand(const VerbArguments& args) {
    if (args.empty() || args.front() != "render") {
        throw UsageError("audio needs render");
    }
    return Render(VerbArguments(args.begin() + 1, args.end()));
}

}  // namespace gstool

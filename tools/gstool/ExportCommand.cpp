// gstool export: a track as a movie (MP4, MKV or WebM) for screens and devices that do
// not play CD+G.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "cdg/TrackGeometry.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/video/MovieWriter.h"
#include "player/engine/TrackLoader.h"
#include "player/engine/TrackPaths.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/TerminalProgress.h"
#include "tools/gstool/TrackExport.h"

namespace gstool {

namespace {

// Beyond 4K a movie of a 300 x 216 screen only grows; below this the lyrics are unreadable.
constexpr int MinSide = 64;
// The width and height limits are inclusive. ParseSize also requires both sides to be even.
constexpr int MaxWidth = 3840;
constexpr int MaxHeight = 2160;
// The highest value --fps accepts; the lowest is 1.
constexpr int MaxFps = 60;

// Holds what the command line asks for, filled by ParseRequest. part.fromMs and part.toMs are set
// later by SetPart, once the track's length is known.
struct ExportRequest {
    std::string track;
    std::string output;
    video::MovieSettings movie;
    ExportPart part;
    // Seconds as given, or empty when the option is absent. Only their order is checked before the
    // track is loaded.
    std::optional<double> fromSeconds;
    std::optional<double> toSeconds;
};

// The container follows the extension that GetExtension reports, so the file name alone decides
// the format. Any other extension is a usage error.
video::Container ContainerOf(const std::string& output) {
    const std::string kind = cdg::GetExtension(output);
    if (kind == "mp4") {
        return video::Container::Mp4;
    }
    if (kind == "mkv") {
        return video::Container::Matroska;
    }
    if (kind == "webm") {
        return video::Container::WebM;
    }
    throw UsageError("-o needs a file name ending in .mp4, .mkv or .webm, not \"" + output + "\"");
}

void ParseSize(const std::string& text, video::MovieSettings& movie) {
    // At most five digits per side keeps stoi within int. For example, 1280x720 passes, 1281x720
    // fails because it is odd, and 7680x4320 fails because it is too large.
    static const std::regex form(R"((\d{1,5})x(\d{1,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        throw UsageError("--size needs WIDTHxHEIGHT, such as 1280x720, not \"" + text + "\"");
    }
    const int width = std::stoi(match[1]);
    const int height = std::stoi(match[2]);
    if (width < MinSide || width > MaxWidth || height < MinSide || height > MaxHeight ||
        width % 2 != 0 || height % 2 != 0) {
        throw UsageError("--size takes even numbers from " + std::to_string(MinSide) + "x" +
                         std::to_string(MinSide) + " to " + std::to_string(MaxWidth) + "x" +
                         std::to_string(MaxHeight) + ", not " + text);
    }
    movie.width = width;
    movie.height = height;
}

std::optional<double> ParseSeconds(const Arguments& parsed, const std::string& option) {
    const auto text = parsed.Value(option);
    if (!text) {
        return std::nullopt;
    }
    const double seconds = Arguments::ParseNumber(option, *text);
    // The upper bound is the longest track in seconds, MaxTrackPacks divided by PacksPerSecond.
    if (seconds < 0 || seconds > cdg::MaxTrackPacks / double{cdg::PacksPerSecond}) {
        throw UsageError(option + " needs a number of seconds from 0 to " + cdg::MaxTrackText);
    }
    return seconds;
}

ExportRequest ParseRequest(const VerbArguments& args) {
    const Arguments parsed(args, {"-o", "--size", "--fps", "--key", "--speed", "--from", "--to"},
                           {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("export takes one track");
    }
    ExportRequest request;
    // The track path is normalised before anything reads it, so the load and the input check both
    // use the same path.
    request.track = engine::NormaliseTrackPath(parsed.Positional().front());
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("export needs -o OUT.mp4, OUT.mkv or OUT.webm");
    }
    request.output = *output;
    // The container is found before --size and the other options are parsed, so a bad extension is
    // reported first.
    request.movie.container = ContainerOf(*output);
    if (const auto size = parsed.Value("--size")) {
        ParseSize(*size, request.movie);
    }
    if (const auto fps = parsed.Value("--fps")) {
        const long long value = Arguments::ParseInteger("--fps", *fps);
        if (value < 1 || value > MaxFps) {
            throw UsageError("--fps takes 1 to " + std::to_string(MaxFps));
        }
        request.movie.fps = static_cast<int>(value);
    }
    if (const auto key = parsed.Value("--key")) {
        const long long value = Arguments::ParseInteger("--key", *key);
        // The key's bounds come from the limits declared by the audio module.
        if (value < audio::MinKey || value > audio::MaxKey) {
            throw UsageError("--key takes " + std::to_string(audio::MinKey) + " to " +
                             std::to_string(audio::MaxKey) + " semitones");
        }
        request.part.key = static_cast<int>(value);
    }
    if (const auto speed = parsed.Value("--speed")) {
        const double value = Arguments::ParseNumber("--speed", *speed);
        if (value < audio::MinSpeed || value > audio::MaxSpeed) {
            throw UsageError("--speed takes -90 to 90 percent");
        }
        request.part.speed = value;
    }
    request.fromSeconds = ParseSeconds(parsed, "--from");
    request.toSeconds = ParseSeconds(parsed, "--to");
    // Their order can be checked here only when both are given, and equal times are refused too.
    // Each time is checked against the track's length later, in SetPart.
    if (request.fromSeconds && request.toSeconds && *request.toSeconds <= *request.fromSeconds) {
        throw UsageError("--to must come after --from");
    }
    return request;
}

// Rounds to whole milliseconds first, so 61234.6 ms becomes 61235 and prints as 1:01.235.
std::string Clock(double milliseconds) {
    const auto whole = static_cast<long long>(std::llround(milliseconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", whole / 60000, whole / 1000 % 60,
                  whole % 1000);
    return text;
}

// Loads the track through TrackLoader, as info does, to learn its segments and total length before
// any output is opened.
engine::TrackMedia LoadTrack(const std::string& track) {
    std::error_code missing;
    if (!std::filesystem::exists(track, missing)) {
        throw cdg::Refused("File not found: " + track);
    }
    cdg::CheckInputFile(track);
    audio::AudioEngine player;  // measures the audio; plays nothing
    engine::TrackMedia media;
    engine::TrackLoader loader(player, media);
    const std::string message = loader.AddMedia(track);
    // A non-empty message from AddMedia is the loader's refusal and is passed on as it stands.
    if (!message.empty()) {
        throw cdg::Refused(message);
    }
    // A track that loads but has no length gives nothing to export.
    if (media.totalMs <= 0) {
        throw cdg::Refused(engine::InvalidFormatMessage(track));
    }
    return media;
}

// Replacing a file the export reads would lose the user's track or its sound.
void CheckNotAnInput(const ExportRequest& request, const engine::TrackMedia& media) {
    // The track itself and each file segment count as inputs. Segments of other kinds have no path
    // to compare.
    std::vector<std::string> inputs{request.track};
    for (const engine::MediaSegment& segment : media.segments) {
        if (segment.kind == engine::FileSegment) {
            inputs.push_back(segment.path);
        }
    }
    for (const std::string& input : inputs) {
        std::error_code error;
        // equivalent compares the files themselves, so another path or link to the same file is
        // caught. With the error_code overload, an output that does not exist yet simply compares
        // as not equal.
        if (std::filesystem::equivalent(request.output, input, error)) {
            throw cdg::Refused(request.output + " is the track's own file " + input +
                               "; choose another name for the movie");
        }
    }
}

// The part of the track asked for, in track milliseconds.
void SetPart(ExportRequest& request, const engine::TrackMedia& media) {
    // For example, a track of 180000 ms with --from 30 and no --to exports 30000 to 180000 ms.
    const double length = media.totalMs;
    request.part.fromMs = request.fromSeconds.value_or(0) * 1000.0;
    request.part.toMs = request.toSeconds ? *request.toSeconds * 1000.0 : length;
    // A start equal to the length is refused because it would leave nothing, while an end equal to
    // the length is allowed.
    if (request.part.fromMs >= length) {
        throw cdg::Refused("--from is past the end of the track (" + Clock(length) + ")");
    }
    if (request.part.toMs > length) {
        throw cdg::Refused("--to is past the end of the track (" + Clock(length) + ")");
    }
}

// The movie goes into a file that replaces the output only once it is complete.
class ReplacingSink final : public video::ByteSink {
public:
    // Holds a reference, so the ReplacingFile must outlive the sink, as it does in
    // RunExportCommand.
    explicit ReplacingSink(cdg::ReplacingFile& file) : file_(file) {}
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        file_.File().WriteAt(offset, bytes);
    }

private:
    cdg::ReplacingFile& file_;
};

}  // namespace

// The order matters. The request is parsed before any file is touched, the track is loaded before
// SetPart can check the times against its length, and the output is checked against the inputs
// before a ReplacingFile is opened for it.
int RunExportCommand(const VerbArguments& args) {
    ExportRequest request = ParseRequest(args);
    const engine::TrackMedia media = LoadTrack(request.track);
    SetPart(request, media);
    CheckNotAnInput(request, media);

    cdg::ReplacingFile file(request.output);
    ReplacingSink sink(file);
    // The writer sends its bytes through sink into the replacing file.
    video::MovieWriter writer(sink, request.movie);
    {
        // The braces end TerminalProgress before the summary is printed.
        TerminalProgress progress;
        progress.ShowSource("exporting " +
                            std::filesystem::path(request.track).filename().string());
        ExportTrack(media, request.part, request.movie.width, request.movie.height,
                    request.movie.fps, writer, progress);
    }
    // Finish comes before Commit, so the movie is complete when it replaces the output. An
    // exception thrown before this point never reaches Commit.
    writer.Finish();
    file.Commit();

    // The duration comes from frames and fps; for example, 5400 frames at 30 fps is 180 s, printed
    // as 3:00.000.
    const double seconds = static_cast<double>(writer.Frames()) / request.movie.fps;
    std::cout << request.output << ": " << request.movie.width << " x " << request.movie.height
              << ", " << request.movie.fps << " fps, " << writer.Frames() << " frames ("
              << Clock(seconds * 1000.0) << "), " << video::Describe(request.movie.container)
              << "\n";
    return ExitOk;
}

}  // namespace gstool

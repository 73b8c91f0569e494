// gstool render: the screen of a track after a given pack, as a PNG.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/PackDecoder.h"
#include "cdg/PackReader.h"
#include "cdg/Refused.h"
#include "cdg/Renderer.h"
#include "player/engine/TrackPaths.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/MediaModule.h"
#include "tools/gstool/PngFile.h"

namespace gstool {

const char* const RenderUsage =
    "usage: gstool render TRACK [-o OUT.png] [--pack N | --time SECONDS] [--full] [--zoom Z]\n"
    "  Decodes packs 1..N of TRACK (.cdg, .bin, .zip, or an audio file with its .cdg\n"
    "  beside it) from a cleared screen and writes the\n"
    "  visible 288 x 192 window at the display origin as an RGB PNG, each pixel Z x Z\n"
    "  (Z from 1 to 5, default 1). --full writes the whole 300 x 216 display memory.\n"
    "  N is every pack by default; --time T takes N = floor(3 x T_ms / 10).\n"
    "  OUT defaults to the track's file name with .png, in the current folder.\n";

namespace {

// packs empty means every pack; ParseRequest always fills output, from -o or from the track's
// name.
struct RenderRequest {
    std::string track;
    std::string output;
    std::optional<std::int64_t> packs;
    bool full = false;
    int zoom = 1;
};

// Turns the options into a RenderRequest, refusing --pack with --time, negative packs and zoom
// outside 1 to 5.
RenderRequest ParseRequest(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"-o", "--pack", "--time", "--zoom"}, {"--full"});
    if (parsed.Positional().size() != 1) {
        throw UsageError("render takes one track");
    }
    RenderRequest request;
    request.track = parsed.Positional().front();
    request.full = parsed.Flag("--full");
    const auto pack = parsed.Value("--pack");
    const auto time = parsed.Value("--time");
    if (pack && time) {
        throw UsageError("give --pack or --time, not both");
    }
    if (pack) {
        request.packs = Arguments::ParseInteger("--pack", *pack);
    }
    if (time) {
        const double seconds = Arguments::ParseNumber("--time", *time);
        // The 1e9-second bound keeps the millisecond and pack counts well inside int64.
        if (seconds < 0 || seconds > 1e9) {
            throw UsageError("--time needs a number of seconds from 0");
        }
        // Time is rounded to whole milliseconds, then packs are 3 per 10 ms rounded down: 2.5 s is
        // 2500 ms and 750 packs; 0.0015 s rounds to 2 ms and 0 packs.
        const auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
        request.packs = 3 * milliseconds / 10;
    }
    // Only a negative --pack can fail here, since --time was already held at 0 or more.
    if (request.packs && *request.packs < 0) {
        throw UsageError("--pack needs a pack number from 0");
    }
    if (const auto zoom = parsed.Value("--zoom")) {
        const long long z = Arguments::ParseInteger("--zoom", *zoom);
        if (z < 1 || z > 5) {
            throw UsageError("--zoom takes 1 to 5");
        }
        request.zoom = static_cast<int>(z);
    }
    if (const auto output = parsed.Value("-o")) {
        request.output = *output;
    } else {
        // The default drops folder and extension: music/song.cdg gives song.png in the current
        // folder.
        const std::filesystem::path name = std::filesystem::path(request.track).filename();
        request.output = cdg::StripExtension(name.string()) + ".png";
    }
    return request;
}

// Nearest-pixel enlargement of an image by a whole factor.
cdg::RgbImage Enlarge(const cdg::RgbImage& image, int zoom) {
    // Zoom 1 returns a copy unchanged.
    if (zoom == 1) {
        return image;
    }
    cdg::RgbImage large{image.width * zoom, image.height * zoom, {}};
    large.rgb.resize(static_cast<std::size_t>(large.width) * large.height * 3);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            // Each output pixel reads source pixel (x / zoom, y / zoom); with zoom 2, output (5,
            // 3) reads source (2, 1).
            const auto from = (static_cast<std::size_t>(y / zoom) * image.width + x / zoom) * 3;
            const auto to = (static_cast<std::size_t>(y) * large.width + x) * 3;
            std::copy_n(&image.rgb[from], 3, &large.rgb[to]);
        }
    }
    return large;
}

// Decodes packs 1..last (all when last is absent) of a track from a cleared screen.
std::int64_t DecodeTrack(const std::string& track, std::optional<std::int64_t> last,
                         cdg::DisplayState& state) {
    cdg::PackDecoder decoder(state);
    // Pack 0 is an empty pack shown before any real one; track packs are numbered from 1.
    decoder.ShowCode(0, cdg::EmptyPack);
    std::int64_t decoded = 0;
    const std::string kind = cdg::GetExtension(track);
    if (kind == "cdg" || kind == "bin") {
        // Streamed from the file: no track is too long to render.
        cdg::PackReader reader = cdg::PackReader::Open(
            track, kind == "cdg" ? cdg::PackFileKind::Cdg : cdg::PackFileKind::Bin);
        // A file shorter than one whole pack is refused here, while the loader path below lets an
        // empty list through and renders the cleared screen.
        if (reader.PackCount() == 0) {
            throw cdg::Refused(track + ": no graphics to render (not one whole pack)");
        }
        // A missing limit means every pack; --pack 0 decodes none, and a value past the end is cut
        // to the pack count.
        const std::int64_t count = std::min(last.value_or(reader.PackCount()), reader.PackCount());
        cdg::Pack pack;
        // Next can run out before count; the returned value is the number actually decoded.
        while (decoded < count && reader.Next(pack)) {
            decoder.ShowCode(static_cast<std::int32_t>(++decoded), pack);
        }
        return decoded;
    }
    // Archives and audio files go through the player's loader, which finds the graphics.
    const std::vector<cdg::Pack> packs = Media().loadTrackPacks(track);
    // With 400 packs and --pack 1000, count is 400; with --pack 10, only packs 1 to 10 are shown.
    const auto available = static_cast<std::int64_t>(packs.size());
    const std::int64_t count = std::min(last.value_or(available), available);
    while (decoded < count) {
        decoder.ShowCode(static_cast<std::int32_t>(decoded + 1),
                         packs[static_cast<std::size_t>(decoded)]);
        ++decoded;
    }
    return decoded;
}

}  // namespace

int RunRender(const VerbArguments& args) {
    const RenderRequest request = ParseRequest(args);

    // Existence is checked first so a missing file gets a plain not-found message; an error from
    // exists also counts as missing.
    std::error_code missing;
    if (!std::filesystem::exists(request.track, missing)) {
        throw cdg::Refused("File not found: " + request.track);
    }
    cdg::CheckInputFile(request.track);
    if (!engine::IsKaraokeFile(request.track) && !engine::IsAudioFile(request.track)) {
        throw cdg::Refused(engine::InvalidFormatMessage(request.track));
    }

    cdg::DisplayState state;
    std::int64_t decoded = 0;
    // File errors from decoding are rethrown as Refused with the track name in front.
    try {
        decoded = DecodeTrack(request.track, request.packs, state);
    } catch (const cdg::FileError& error) {
        throw cdg::Refused(request.track + ": " + error.what());
    }

    // --full renders display memory at scale 1 and enlarges it here; the visible window is scaled
    // by the renderer itself.
    const cdg::RgbImage picture = request.full ? Enlarge(cdg::RenderMemory(state), request.zoom)
                                               : cdg::RenderVisible(state, request.zoom);
    WritePng(picture, request.output);
    std::cout << request.output << ": " << picture.width << " x " << picture.height
              << " after pack " << decoded << "\n";
    return ExitOk;
}

}  // namespace gstool

// gstool bin create / extract: .bin tracks from .cdg and WAV files and back.

#include "author/tracks/ConversionTools.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/TerminalProgress.h"
#include "tools/gstool/WrittenFile.h"

namespace gstool {

// Declared extern in Commands.h so that code outside this file can reach the usage text.
const char* const BinUsage =
    "usage: gstool bin create [--cdg F.cdg] [--wav F.wav] [--mode both|cdg|wav] -o OUT.bin\n"
    "       gstool bin extract IN.bin [--cdg OUT.cdg] [--wav OUT.wav] [--mode both|cdg|wav]\n"
    "  create: a .bin track from the graphics of a .cdg and/or the audio of a 44100 Hz\n"
    "  16-bit stereo WAV; the shorter part is padded with empty packs or silence.\n"
    "  extract: the packs of a .bin as a .cdg and/or its audio as a WAV.\n"
    "  --mode defaults to the files given.\n";

namespace {

// 0 both, 1 graphics only, 2 audio only: the option order of the Tools tab.
int ModeOf(const Arguments& parsed, bool cdgGiven, bool wavGiven) {
    // An explicit --mode overrides the files given, and any word other than the three is a usage
    // error.
    if (const auto mode = parsed.Value("--mode")) {
        if (*mode == "both") {
            return 0;
        }
        if (*mode == "cdg") {
            return 1;
        }
        if (*mode == "wav") {
            return 2;
        }
        throw UsageError("--mode takes both, cdg or wav");
    }
    // Without --mode, exactly one file picks its own part: only --cdg gives 1, only --wav gives 2,
    // and both or neither give 0.
    if (cdgGiven != wavGiven) {
        return cdgGiven ? 1 : 2;
    }
    return 0;
}

// An empty path means the option was not given, so there is nothing to check.
void CheckGiven(tracks::TrackBox box, const std::string& path) {
    if (!path.empty()) {
        tracks::CheckChosenPath(box, path);
    }
}

int Create(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"--cdg", "--wav", "-o", "--mode"}, {});
    if (!parsed.Positional().empty()) {
        throw UsageError("bin create takes its files as options");
    }
    const std::string cdgPath = parsed.Value("--cdg").value_or("");
    const std::string wavPath = parsed.Value("--wav").value_or("");
    const std::string binPath = parsed.Value("-o").value_or("");
    // --mode on its own passes this check, so CreateBin can be called with both input paths empty.
    if (cdgPath.empty() && wavPath.empty() && !parsed.Value("--mode")) {
        throw UsageError("bin create needs --cdg and/or --wav");
    }
    // The int from ModeOf is cast straight to CombineMode, so its order 0, 1, 2 must match that
    // enum's order.
    const int mode = ModeOf(parsed, !cdgPath.empty(), !wavPath.empty());
    CheckGiven(tracks::TrackBox::Cdg, cdgPath);
    CheckGiven(tracks::TrackBox::Wav, wavPath);
    CheckGiven(tracks::TrackBox::Bin, binPath);
    {
        // The braces end TerminalProgress before ReportWritten runs.
        TerminalProgress progress;
        tracks::CreateBin(static_cast<tracks::CombineMode>(mode), cdgPath, wavPath, binPath,
                          &progress);
    }
    ReportWritten(binPath);
    return ExitOk;
}

int Extract(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"--cdg", "--wav", "--mode"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("bin extract takes one .bin track");
    }
    const std::string binPath = parsed.Positional().front();
    const std::string cdgPath = parsed.Value("--cdg").value_or("");
    const std::string wavPath = parsed.Value("--wav").value_or("");
    // The int mode is cast straight to SplitMode later, so ModeOf's order must match that enum
    // too.
    const int mode = ModeOf(parsed, !cdgPath.empty(), !wavPath.empty());
    CheckGiven(tracks::TrackBox::Bin, binPath);
    CheckGiven(tracks::TrackBox::Cdg, cdgPath);
    CheckGiven(tracks::TrackBox::Wav, wavPath);
    {
        TerminalProgress progress;
        tracks::ExtractBin(static_cast<tracks::SplitMode>(mode), binPath, cdgPath, wavPath,
                           &progress);
    }
    // Mode 2 (WavOnly) writes no .cdg and mode 1 (CdgOnly) writes no WAV, so each report is
    // skipped for the part that was not extracted. Mode 0 reports both.
    if (mode != static_cast<int>(tracks::SplitMode::WavOnly)) {
        ReportWritten(cdgPath);
    }
    if (mode != static_cast<int>(tracks::SplitMode::CdgOnly)) {
        ReportWritten(wavPath);
    }
    return ExitOk;
}

}  // namespace

int RunBin(const VerbArguments& args) {
    if (args.empty()) {
        throw UsageError("bin needs create or extract");
    }
    // rest drops the sub-verb, so Create and Extract see only their own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "create") {
        return Create(rest);
    }
    if (args.front() == "extract") {
        return Extract(rest);
    }
    throw UsageError("unknown bin command " + args.front());
}

}  // namespace gstool

// gstool seq build / show: sequences of .cdg and .bin tracks over an optional base file.

#include <cstdio>
#include <iostream>

#include "author/tracks/FileChecks.h"
#include "author/tracks/LineEditor.h"
#include "author/tracks/PaletteFiles.h"
#include "author/tracks/SequenceBuilder.h"
#include "author/tracks/SequenceFile.h"
#include "cdg/Refused.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/PaletteSource.h"
#include "tools/gstool/TerminalProgress.h"
#include "tools/gstool/WrittenFile.h"

namespace gstool {

// The usage text main prints for gstool help seq, for --help after seq, and after a UsageError
// raised by seq.
const char* const SeqUsage =
    "usage: gstool seq build SEQ.seq -o OUT.cdg|OUT.bin [--leadin PACKS] [--palettes P]\n"
    "       gstool seq show SEQ.seq\n"
    "  build: lays the sequence's base file, then the palettes, then each line after its\n"
    "  gap into one track, all after the lead-in (default 300 packs, one second). A line\n"
    "  hides the base's graphics over its length; its audio replaces the base's when it\n"
    "  is a .bin with its Audio box checked and OUT is a .bin.\n"
    "  --palettes takes the colour palettes of a .trk file, or of a .cdg or .bin track, as\n"
    "  \"Use Palettes from Tracks Window\"; it needs a .cdg or .bin base file.\n"
    "  show: every line with its gap, start, length and end.\n";

namespace {

// Loads and checks a sequence file: any file it names that is not valid refuses it.
tracks::SequenceModel LoadSequence(const std::string& path) {
    // The file's own check runs first, so a path that is not a sequence file is refused before it
    // is read; then every message that loading gives is raised together in one cdg::Refused.
    tracks::CheckChosenFile(tracks::FileRole::SequenceFile, path);
    tracks::SequenceModel sequence;
    const std::vector<std::string> messages = tracks::LoadSequenceFile(sequence, path);
    if (!messages.empty()) {
        throw cdg::Refused(messages);
    }
    return sequence;
}

// Options are checked in order (one sequence file, then -o, then --leadin in range), all before
// the sequence is read, so a usage error never opens a file.
int Build(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"-o", "--leadin", "--palettes"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("seq build takes one sequence file");
    }
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("seq build needs -o OUT.cdg or -o OUT.bin");
    }
    // Without --leadin the track starts after tracks::DefaultLeadIn packs; a given value below 0
    // or above tracks::TimeFieldMaximum is a usage error.
    std::int64_t leadIn = tracks::DefaultLeadIn;
    if (const auto text = parsed.Value("--leadin")) {
        leadIn = Arguments::ParseInteger("--leadin", *text);
        if (leadIn < 0 || leadIn > tracks::TimeFieldMaximum) {
            throw UsageError("--leadin takes 0 to 1799999 packs");
        }
    }

    tracks::SequenceModel sequence = LoadSequence(parsed.Positional().front());
    sequence.SetLeadIn(leadIn);
    cdg::PaletteList palettes;
    // Palettes come only from --palettes. When given, they need a base that allows them, and they
    // switch the option on. When not given, a sequence that already asks for them is refused
    // rather than built without them.
    if (const auto source = parsed.Value("--palettes")) {
        if (!sequence.UsePalettesEnabled()) {
            throw cdg::Refused(
                "Tracks Window Palettes need a CD+G or BIN base file in the sequence");
        }
        palettes = ReadPaletteRows(*source);
        sequence.SetUsePalettes(true);
    } else if (sequence.UsePalettesEnabled() && sequence.UsePalettes()) {
        throw cdg::Refused(
            "This sequence uses the Tracks Window Palettes: give them with --palettes");
    }

    // The braces end the progress bar before ReportWritten prints, so its destructor closes the
    // bar's line on stderr first.
    std::vector<int> skipped;
    {
        TerminalProgress progress;
        skipped = tracks::SequenceBuilder(sequence, palettes, *output, &progress);
    }
    ReportWritten(*output);
    // Rows the builder skipped are reported on stderr, but the command still ends in ExitOk.
    if (!skipped.empty()) {
        std::cerr << tracks::SkippedRowsMessage(skipped) << "\n";
    }
    return ExitOk;
}

// Unlike LoadSequence, load messages do not refuse here: the sequence is shown as far as it
// loaded, the messages follow on stderr, and they alone make the exit ExitRefused.
int Show(const std::vector<std::string>& args) {
    const Arguments parsed(args, {}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("seq show takes one sequence file");
    }
    const std::string& path = parsed.Positional().front();
    tracks::CheckChosenFile(tracks::FileRole::SequenceFile, path);
    tracks::SequenceModel sequence;
    const std::vector<std::string> messages = tracks::LoadSequenceFile(sequence, path);

    // Indexed by the value of Parts(), so the names follow that enum's order.
    static const char* const PartNames[] = {"Use CD+G Graphics", "Use WAV Audio",
                                            "Use Graphics and Audio"};
    std::cout << "Base File: " << sequence.BaseNameCaption();
    if (sequence.HasBase()) {
        std::cout << "  " << sequence.BaseLengthCaption() << "  "
                  << PartNames[static_cast<int>(sequence.Parts())];
        if (sequence.UsePalettesEnabled() && sequence.UsePalettes()) {
            std::cout << "  Use Palettes from Tracks Window";
        }
    }
    std::cout << "\n";
    // Only the fixed-width columns go through the 200-byte buffer; the path is streamed after it,
    // so a long name is never cut.
    char line[200];
    std::snprintf(line, sizeof line, "%-12s %-12s %-12s %-12s %-5s %s\n", "Gap", "Start Time",
                  "Length", "End Time", "Audio", "Filename");
    std::cout << line;
    for (const tracks::SequenceLine& entry : sequence.Lines()) {
        std::snprintf(line, sizeof line, "%-12s %-12s %-12s %-12s %-5s ",
                      entry.CellText(tracks::GapColumn).c_str(),
                      entry.CellText(tracks::StartTimeColumn).c_str(),
                      entry.CellText(tracks::LengthColumn).c_str(),
                      entry.CellText(tracks::EndTimeColumn).c_str(), entry.audio ? "yes" : "no");
        std::cout << line << entry.path << (entry.NotValid() ? "  (not valid)" : "") << "\n";
    }
    for (const std::string& message : messages) {
        std::cerr << message << "\n";
    }
    return messages.empty() ? ExitOk : ExitRefused;
}

}  // namespace

int RunSeq(const VerbArguments& args) {
    if (args.empty()) {
        throw UsageError("seq needs build or show");
    }
    // The first word picks build or show; the rest are that command's own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "build") {
        return Build(rest);
    }
    if (args.front() == "show") {
        return Show(rest);
    }
    throw UsageError("unknown seq command " + args.front());
}

}  // namespace gstool

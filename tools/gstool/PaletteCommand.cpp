// gstool palette / cls: palette files, clear-screen files and palettes written into a
// track in place.

#include <iostream>

#include "author/tracks/FileChecks.h"
#include "author/tracks/PaletteFiles.h"
#include "author/tracks/TrackDataFile.h"
#include "cdg/Refused.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/PaletteSource.h"
#include "tools/gstool/TerminalProgress.h"
#include "tools/gstool/WrittenFile.h"

namespace gstool {

const char* const PaletteUsage =
    "usage: gstool palette save PALETTES --row R -o PAL.cdg\n"
    "       gstool palette load TRACKDATA.trk --row R PAL.cdg\n"
    "       gstool palette write PALETTES TRACK\n"
    "  PALETTES is a track data file (.trk, see `gstool analyse --trk`) or a .cdg or .bin\n"
    "  track whose palettes are read. Rows are numbered from 1 in pack order.\n"
    "  save: row R as a palette file (48 bytes: colours 0-7, then 8-15); a half the row\n"
    "  did not load takes the colours of the row above.\n"
    "  load: a palette file's colours into row R of the .trk, each half only where the\n"
    "  row holds it; the row keeps its time.\n"
    "  write: every palette row into TRACK (.cdg or .bin) at the packs it came from;\n"
    "  nothing else in TRACK changes, and it never grows: a row that starts past its end\n"
    "  is left out and named on stderr.\n";

const char* const ClsUsage =
    "usage: gstool cls save COLOUR -o CLS.cdg\n"
    "  A clear-screen file: sixteen memory presets in colour COLOUR (0-15), 384 bytes.\n";

namespace {

// Parses --row. A missing option and any value outside 1 to 1000000000 are usage errors; the upper
// bound keeps the narrowing to int exact.
int RowOption(const Arguments& parsed) {
    const auto text = parsed.Value("--row");
    if (!text) {
        throw UsageError("--row R is needed");
    }
    const long long row = Arguments::ParseInteger("--row", *text);
    if (row < 1 || row > 1000000000) {
        throw UsageError("--row takes a row number from 1");
    }
    return static_cast<int>(row);
}

// Only the upper end is checked, because RowOption has already refused rows below 1. With five
// rows, rows 1 to 5 pass and row 6 is refused, with the row count named in the message.
void CheckRow(const cdg::PaletteList& rows, int row, const std::string& source) {
    if (static_cast<std::size_t>(row) > rows.size()) {
        throw cdg::Refused(source + " has " + std::to_string(rows.size()) +
                           " palette rows, no row " + std::to_string(row));
    }
}

// Argument and -o checks come before the source is read, so a usage mistake never decodes a track.
// The whole row list and the 1-based row go to SavePaletteFile, not just the chosen row.
int Save(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"--row", "-o"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("palette save takes one palette source");
    }
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("palette save needs -o PAL.cdg");
    }
    const int row = RowOption(parsed);
    const std::string& source = parsed.Positional().front();
    const cdg::PaletteList rows = ReadPaletteRows(source);
    CheckRow(rows, row, source);
    tracks::SavePaletteFile(rows, row, *output);
    ReportWritten(*output);
    return ExitOk;
}

// Edits the .trk in place: it is checked, loaded, has the chosen row's palette replaced from the
// palette file, and is saved back over the same path.
int Load(const std::vector<std::string>& args) {
    const Arguments parsed(args, {"--row"}, {});
    if (parsed.Positional().size() != 2) {
        throw UsageError("palette load takes a .trk file and a palette file");
    }
    const int row = RowOption(parsed);
    const std::string& trk = parsed.Positional()[0];
    const std::string& paletteFile = parsed.Positional()[1];
    // Any file whose checked kind is not trk is refused before anything is loaded, so a .cdg or
    // .bin track can't be rewritten as track data.
    if (tracks::CheckChosenFile(tracks::FileRole::TrackData, trk).kind != "trk") {
        throw cdg::Refused(tracks::NotValidFile(trk));
    }
    tracks::TrackData data;
    tracks::LoadTrackData(trk, data);
    CheckRow(data.palettes, row, trk);
    tracks::LoadPaletteFile(data.palettes, row, paletteFile);
    tracks::SaveTrackData(data, trk);
    ReportWritten(trk);
    return ExitOk;
}

// The target track is checked before the palette source is read, so a bad target fails without
// decoding the source.
int Write(const std::vector<std::string>& args) {
    const Arguments parsed(args, {}, {});
    if (parsed.Positional().size() != 2) {
        throw UsageError("palette write takes a palette source and a track");
    }
    const std::string& track = parsed.Positional()[1];
    tracks::CheckChosenFile(tracks::FileRole::Track, track);
    const cdg::PaletteList rows = ReadPaletteRows(parsed.Positional()[0]);
    std::vector<int> skipped;
    {
        TerminalProgress progress;
        skipped = tracks::WritePalettes(rows, track, &progress);
    }
    ReportWritten(track);
    // Rows WritePalettes returned as skipped go to stderr after the report, and the command still
    // exits ExitOk.
    if (!skipped.empty()) {
        std::cerr << tracks::SkippedRowsMessage(skipped) << "\n";
    }
    return ExitOk;
}

}  // namespace

// Dispatches on the first word and passes the rest, without it, to the subcommand; `palette save X
// --row 2 -o P.cdg` reaches Save as {X, --row, 2, -o, P.cdg}. An empty list and an unknown word
// are usage errors.
int RunPalette(const VerbArguments& args) {
    if (args.empty()) {
        throw UsageError("palette needs save, load or write");
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "save") {
        return Save(rest);
    }
    if (args.front() == "load") {
        return Load(rest);
    }
    if (args.front() == "write") {
        return Write(rest);
    }
    throw UsageError("unknown palette command " + args.front());
}

// Only `save` is accepted. The colour is checked to 0..15 before -o is looked at, so a bad colour
// is reported even when -o is also missing.
int RunCls(const VerbArguments& args) {
    if (args.empty() || args.front() != "save") {
        throw UsageError("cls needs save");
    }
    const Arguments parsed(std::vector<std::string>(args.begin() + 1, args.end()), {"-o"}, {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("cls save takes one colour");
    }
    const long long colour = Arguments::ParseInteger("COLOUR", parsed.Positional().front());
    if (colour < 0 || colour > 15) {
        throw UsageError("COLOUR takes 0 to 15");
    }
    const auto output = parsed.Value("-o");
    if (!output) {
        throw UsageError("cls save needs -o CLS.cdg");
    }
    tracks::SaveClearScreenFile(static_cast<int>(colour), *output);
    ReportWritten(*output);
    return ExitOk;
}

}  // namespace gstool

// gstool lyrics build / convert: karaoke tracks from timed lyrics, and lyrics from one
// format to another.

#include <cmath>
#include <iostream>

#include "author/lyrics/LyricsFile.h"
#include "author/lyrics/LyricsStyle.h"
#include "author/lyrics/TrackFiles.h"
#include "cdg/TrackGeometry.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"
#include "tools/gstool/TerminalProgress.h"

namespace gstool {

namespace {

// Passes the lyrics builder's progress to a terminal bar: each stage shows its label with a
// placeholder range of 0 to 1 until the builder gives the stage its own range.
class LyricsTerminalProgress final : public lyrics::BuildProgress {
public:
    void Stage(std::string_view label) override {
        bar_.ShowSource(label);
        bar_.SetRange(0, 1);
    }
    void SetRange(std::int64_t first, std::int64_t last) override { bar_.SetRange(first, last); }
    void SetValue(std::int64_t value) override { bar_.SetValue(value); }

private:
    TerminalProgress bar_;
};

// Reads a lyrics file and tells what it could not take, as "FILE:LINE: message".
lyrics::Song Read(const std::string& path) {
    lyrics::ReadResult read = lyrics::ReadLyricsFile(path);
    for (const lyrics::ReadMessage& message : read.messages) {
        std::cerr << path << ":" << (message.line > 0 ? std::to_string(message.line) + ":" : "")
                  << " " << message.text << "\n";
    }
    return std::move(read.song);
}

// Returns an integer option, or fallback when it is absent; the value is checked as a long long
// before narrowing, so "--size 120" fails with "--size takes 8 to 96".
int IntegerOption(const Arguments& parsed, const std::string& option, int low, int high,
                  int fallback) {
    const auto text = parsed.Value(option);
    if (!text) {
        return fallback;
    }
    const long long value = Arguments::ParseInteger(option, *text);
    if (value < low || value > high) {
        throw UsageError(option + " takes " + std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(value);
}

// Turns seconds into packs, rounded to the nearest, and gives nullopt when the option is absent.
// The upper bound is MaxTrackPacks expressed in seconds, while the message words that bound as
// fixed text, so the two must agree.
std::optional<std::int64_t> SecondsOption(const Arguments& parsed, const std::string& option,
                                          double low) {
    const auto text = parsed.Value(option);
    if (!text) {
        return std::nullopt;
    }
    const double seconds = Arguments::ParseNumber(option, *text);
    if (seconds < low || seconds * cdg::PacksPerSecond > static_cast<double>(cdg::MaxTrackPacks)) {
        throw UsageError(option + " takes seconds from " + std::to_string(static_cast<int>(low)) +
                         " to 24 hours");
    }
    return static_cast<std::int64_t>(std::llround(seconds * cdg::PacksPerSecond));
}

// Overwrites colour only when the option is given, so an absent option keeps the style's default.
void ColourOption(const Arguments& parsed, const std::string& option, cdg::ColourValue& colour) {
    if (const auto text = parsed.Value(option)) {
        const auto value = lyrics::ParseColour(*text);
        if (!value) {
            throw UsageError(option + " needs a colour as #RRGGBB, not \"" + *text + "\"");
        }
        colour = *value;
    }
}

lyrics::LyricsStyle Style(const Arguments& parsed) {
    lyrics::LyricsStyle style;
    // An absent --font gives an empty name rather than keeping the style's own value.
    style.font = parsed.Value("--font").value_or("");
    style.size = IntegerOption(parsed, "--size", 8, 96, style.size);
    style.lines = IntegerOption(parsed, "--lines", 1, lyrics::MaxLinesPerPage, style.lines);
    style.outline = IntegerOption(parsed, "--outline", 0, 4, style.outline);
    // Only left changes the alignment; centre and center both keep the style's own, and anything
    // else is refused.
    const std::string align = parsed.Value("--align").value_or("centre");
    if (align == "left") {
        style.alignment = lyrics::Alignment::Left;
    } else if (align != "centre" && align != "center") {
        throw UsageError("--align takes centre or left");
    }
    ColourOption(parsed, "--background", style.background);
    ColourOption(parsed, "--unsung", style.unsung);
    ColourOption(parsed, "--sung", style.sung);
    ColourOption(parsed, "--sung2", style.sung2);
    ColourOption(parsed, "--sung3", style.sung3);
    ColourOption(parsed, "--outline-colour", style.outlineColour);
    // --lead-in is stored as the optional itself, so an absent option clears it, whereas --lead
    // and --break replace the style's defaults only when given; --break must be at least 1 second.
    style.leadIn = SecondsOption(parsed, "--lead-in", 0);
    if (const auto lead = SecondsOption(parsed, "--lead", 0)) {
        style.lead = *lead;
    }
    if (const auto pause = SecondsOption(parsed, "--break", 1)) {
        style.breakLength = *pause;
    }
    return style;
}

int Build(const VerbArguments& args) {
    const Arguments parsed(
        args,
        {"-o", "--audio", "--font", "--size", "--lines", "--outline", "--align", "--background",
         "--unsung", "--sung", "--sung2", "--sung3", "--outline-colour", "--title", "--artist",
         "--credits", "--lead-in", "--lead", "--break"},
        {});
    if (parsed.Positional().size() != 1) {
        throw UsageError("lyrics build takes one lyrics file");
    }
    const auto output = parsed.Value("-o");
    const auto sound = parsed.Value("--audio");
    if (!output || !sound) {
        throw UsageError("lyrics build needs --audio SOUND and -o OUT.zip, OUT.cdg or OUT.bin");
    }
    // Options are checked before the lyrics file is read, so a bad option fails before any file
    // message is printed.
    const lyrics::LyricsStyle style = Style(parsed);
    lyrics::Song song = Read(parsed.Positional().front());
    // The title screen options replace what the lyrics file gave, field by field.
    if (const auto title = parsed.Value("--title")) {
        song.titleScreen.title = *title;
    }
    if (const auto artist = parsed.Value("--artist")) {
        song.titleScreen.artist = *artist;
    }
    if (const auto credits = parsed.Value("--credits")) {
        song.titleScreen.credits = *credits;
    }
    lyrics::BuildReport report;
    {
        LyricsTerminalProgress progress;
        report = lyrics::BuildLyricsFiles(song, style, *sound, *output, &progress);
    }
    for (const std::string& warning : report.warnings) {
        std::cerr << "gstool lyrics: " << warning << "\n";
    }
    std::cout << *output << ": " << lyrics::ReportLine(report) << "\n";
    // The lines that start late follow the report line, indented.
    for (const std::string& line : lyrics::LateLines(report)) {
        std::cout << "  " << line << "\n";
    }
    return ExitOk;
}

int Convert(const VerbArguments& args) {
    // Convert takes no options; the two positionals are the input and the file to write.
    const Arguments parsed(args, {}, {});
    if (parsed.Positional().size() != 2) {
        throw UsageError("lyrics convert takes a lyrics file and the file to write");
    }
    const lyrics::Song song = Read(parsed.Positional()[0]);
    const std::string& output = parsed.Positional()[1];
    lyrics::WriteLyricsFile(song, output);
    std::cout << output << ": " << song.lines.size() << " lines, " << lyrics::SyllableCount(song)
              << " syllables\n";
    return ExitOk;
}

}  // namespace

int RunLyricsCommand(const VerbArguments& args) {
    if (args.empty()) {
        throw UsageError("lyrics needs build or convert");
    }
    // The sub-verb is dropped, so Build and Convert each see only their own arguments.
    const VerbArguments rest(args.begin() + 1, args.end());
    if (args.front() == "build") {
        return Build(rest);
    }
    if (args.front() == "convert") {
        return Convert(rest);
    }
    throw UsageError("unknown lyrics command " + args.front());
}

}  // namespace gstool

// gstool: the file operations of the player and the authoring tool, without a window.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "author/slides/SlideList.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

// Every verb, in the order the overview lists them.
const Verb Verbs[] = {
    {"info", "what the player makes of a track: packs, audio segments, length", InfoUsage, RunInfo},
    {"play", "play a track through the player's transport, without a window", PlayUsage, RunPlay},
    {"render", "the screen of a track at a pack or time, as a PNG", RenderUsage, RunRender},
    {"bin", "create a .bin track from .cdg and WAV files, or extract them again", BinUsage, RunBin},
    {"seq", "build a sequence of tracks over a base file into one track", SeqUsage, RunSeq},
    {"analyse", "list the palettes, gaps and clear screens of a track", AnalyseUsage, RunAnalyse},
    {"palette", "save, load or write back the colour palettes of a track", PaletteUsage,
     RunPalette},
    {"cls", "save a clear-screen file", ClsUsage, RunCls},
    {"rename", "rename a folder's tracks between .cdg and .bin", RenameUsage, RunRename},
    {"show", "make a slide show from images and build it into a .cdg or .bin track", ShowUsage,
     RunShow},
    {"audio", "play a sound through the player's pipeline into a WAV file", AudioUsage, RunAudio},
    {"export", "a track as a video (MP4, MKV, WebM) for screens that do not play CD+G", ExportUsage,
     RunExport},
    {"lyrics", "a karaoke track from timed lyrics (LRC, ASS, UltraStar), or lyrics converted",
     LyricsUsage, RunLyrics},
    {"library", "the song library: folders, scanning, search, versions, duplicates, bad files",
     LibraryUsage, RunLibrary},
};

}  // namespace gstool

namespace {

// Edits (insert, delete, change) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Keeps one row of the edit table, with diagonal holding the previous row's value at j-1; e.g.
    // "rendr" against "render" ends at 1, one insertion.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "gstool: no command NAME" and, when one is close, the command that was probably meant.
void ReportUnknown(const std::string& name) {
    const char* nearest = nullptr;
    std::size_t best = 3;  // further than two edits is a different word
    for (const gstool::Verb& verb : gstool::Verbs) {
        const std::size_t distance = EditDistance(name, verb.name);
        // A verb closer than any before it wins; failing that, the first verb that starts with a
        // non-empty name is taken. For example, "lyr" suggests lyrics though it is three edits
        // away, and best stays 3, so a closer verb could still replace it.
        if (distance < best || (nearest == nullptr &&
                                std::string_view(verb.name).starts_with(name) && !name.empty())) {
            best = std::min(best, distance);
            nearest = verb.name;
        }
    }
    std::cerr << "gstool: no command " << name;
    if (nearest != nullptr) {
        std::cerr << "; did you mean \"gstool " << nearest << "\"?";
    }
    std::cerr << "\n";
}

// Looks at every argument, not just the first after the verb, so --help anywhere prints the verb's
// usage instead of running it.
bool AsksForHelp(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

// What a WAV refusal adds on the terminal: what is accepted, and how to get it.
void ExplainWav(const std::string& message) {
    if (message.starts_with(cdg::WavFormatMessage)) {  // the path may follow
        std::cerr << "A valid WAV file holds 44100 Hz, 16-bit, stereo PCM audio; "
                     "`gstool audio render SOUND -o OUT.wav` makes one from any sound file.\n";
    }
}

// Exact match on the verb name; a near miss returns nullptr and goes to ReportUnknown.
const gstool::Verb* FindVerb(const std::string& name) {
    for (const gstool::Verb& verb : gstool::Verbs) {
        if (name == verb.name) {
            return &verb;
        }
    }
    return nullptr;
}

// Lists each verb of Verbs in table order, its name padded to nine columns, then help and the
// limits every command shares.
void PrintOverview(std::ostream& out) {
    out << "usage: gstool COMMAND ...\n";
    for (const gstool::Verb& verb : gstool::Verbs) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-9s%s\n", verb.name, verb.summary);
        out << line;
    }
    out << "  help     this text, or the usage of one command (gstool help render)\n";
    out << "Every command takes --help. Lengths, gaps, lead-ins and times are at most\n"
        << cdg::MaxTrackText << "; a slide show holds at most " << slides::MaxSlides
        << " slides.\n";
}

}  // namespace

// The order matters: --version and help are handled before any verb lookup, an unknown verb also
// gets the overview on stderr, and --help after a known verb wins over running it.
int main(int argc, char** argv) {
    cdg::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // No arguments at all is a usage error, so the overview goes to stderr rather than stdout.
    if (args.empty()) {
        PrintOverview(std::cerr);
        return gstool::ExitUsage;
    }
    const std::string& name = args.front();
    if (name == "--version") {
        std::cout << "gstool " << GS_VERSION << "\n";
        return gstool::ExitOk;
    }
    // help VERB prints that verb's usage on stdout; an unknown VERB is reported with a suggestion
    // and exits with ExitUsage.
    if (name == "help" || name == "--help" || name == "-h") {
        if (args.size() == 1) {
            PrintOverview(std::cout);
            return gstool::ExitOk;
        }
        const gstool::Verb* verb = FindVerb(args[1]);
        if (verb == nullptr) {
            ReportUnknown(args[1]);
            return gstool::ExitUsage;
        }
        std::cout << verb->usage;
        return gstool::ExitOk;
    }
    const gstool::Verb* verb = FindVerb(name);
    if (verb == nullptr) {
        ReportUnknown(name);
        PrintOverview(std::cerr);
        return gstool::ExitUsage;
    }
    if (AsksForHelp(args)) {
        std::cout << verb->usage;
        return gstool::ExitOk;
    }
    // Each failure kind maps to an exit code. A UsageError repeats the verb's usage and exits with
    // ExitUsage. Refusals, file errors and any other std::exception print their messages and exit
    // with ExitRefused. The specific handlers come before std::exception, so each keeps its own
    // message form.
    try {
        return verb->run(gstool::VerbArguments(args.begin() + 1, args.end()));
    } catch (const gstool::UsageError& error) {
        std::cerr << "gstool " << name << ": " << error.what() << "\n" << verb->usage;
        return gstool::ExitUsage;
    } catch (const cdg::Refused& refused) {
        // Each message of a refusal goes on its own line, followed by the WAV explanation when it
        // is a WAV format refusal.
        for (const std::string& message : refused.Messages()) {
            std::cerr << message << "\n";
            ExplainWav(message);
        }
        return gstool::ExitRefused;
    } catch (const cdg::FileError& error) {
        // When the error carries a path, that path comes first on the line.
        if (!error.Path().empty()) {
            std::cerr << error.Path().string() << ": ";
        }
        std::cerr << error.what() << "\n";
        ExplainWav(error.what());
        return gstool::ExitRefused;
    } catch (const std::exception& error) {
        std::cerr << "gstool " << name << ": " << error.what() << "\n";
        return gstool::ExitRefused;
    }
}

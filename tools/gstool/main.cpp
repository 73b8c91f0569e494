// gstool: the file operations of the player and the authoring tool, without a window.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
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
};

}  // namespace gstool

namespace {

const gstool::Verb* FindVerb(const std::string& name) {
    for (const gstool::Verb& verb : gstool::Verbs) {
        if (name == verb.name) {
            return &verb;
        }
    }
    return nullptr;
}

void PrintOverview(std::ostream& out) {
    out << "usage: gstool COMMAND ...\n";
    for (const gstool::Verb& verb : gstool::Verbs) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-9s%s\n", verb.name, verb.summary);
        out << line;
    }
    out << "  help     this text, or the usage of one command (gstool help render)\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintOverview(std::cerr);
        return gstool::ExitUsage;
    }
    const std::string& name = args.front();
    if (name == "help" || name == "--help" || name == "-h") {
        const gstool::Verb* verb = args.size() > 1 ? FindVerb(args[1]) : nullptr;
        if (verb != nullptr) {
            std::cout << verb->usage;
        } else {
            PrintOverview(std::cout);
        }
        return gstool::ExitOk;
    }
    const gstool::Verb* verb = FindVerb(name);
    if (verb == nullptr) {
        std::cerr << "gstool: unknown command " << name << "\n";
        PrintOverview(std::cerr);
        return gstool::ExitUsage;
    }
    try {
        return verb->run(gstool::VerbArguments(args.begin() + 1, args.end()));
    } catch (const gstool::UsageError& error) {
        std::cerr << "gstool " << name << ": " << error.what() << "\n" << verb->usage;
        return gstool::ExitUsage;
    } catch (const cdg::Refused& refused) {
        for (const std::string& message : refused.Messages()) {
            std::cerr << message << "\n";
        }
        return gstool::ExitRefused;
    } catch (const cdg::FileError& error) {
        if (!error.Path().empty()) {
            std::cerr << error.Path().string() << ": ";
        }
        std::cerr << error.what() << "\n";
        return gstool::ExitRefused;
    } catch (const std::exception& error) {
        std::cerr << "gstool " << name << ": " << error.what() << "\n";
        return gstool::ExitRefused;
    }
}

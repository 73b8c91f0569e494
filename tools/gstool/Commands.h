#pragma once
// The verbs of gstool. Each returns the process exit code. A refused input is thrown as
// cdg::Refused or cdg::FileError (main prints the messages and exits with ExitRefused), a
// command line that does not fit as UsageError (ExitUsage).

#include <string>
#include <vector>

namespace gstool {

using VerbArguments = std::vector<std::string>;

struct Verb {
    const char* name;
    const char* summary;
    const char* usage;
    int (*run)(const VerbArguments& args);
};

int RunRender(const VerbArguments& args);
int RunBin(const VerbArguments& args);
int RunAudio(const VerbArguments& args);
int RunInfo(const VerbArguments& args);
int RunPlay(const VerbArguments& args);
int RunSeq(const VerbArguments& args);
int RunAnalyse(const VerbArguments& args);
int RunPalette(const VerbArguments& args);
int RunCls(const VerbArguments& args);
int RunRename(const VerbArguments& args);
int RunShow(const VerbArguments& args);

extern const char* const RenderUsage;
extern const char* const BinUsage;
extern const char* const AudioUsage;
extern const char* const InfoUsage;
extern const char* const PlayUsage;
extern const char* const SeqUsage;
extern const char* const AnalyseUsage;
extern const char* const PaletteUsage;
extern const char* const ClsUsage;
extern const char* const RenameUsage;
extern const char* const ShowUsage;

// Every verb, in the order the overview lists them.
inline const Verb Verbs[] = {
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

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
int RunShow(const VerbArguments& args);

extern const char* const RenderUsage;
extern const char* const BinUsage;
extern const char* const ShowUsage;

// Every verb, in the order the overview lists them.
inline const Verb Verbs[] = {
    {"render", "the screen of a track at a pack or time, as a PNG", RenderUsage, RunRender},
    {"bin", "create a .bin track from .cdg and WAV files, or extract them again", BinUsage, RunBin},
    {"show", "make a slide show from images and build it into a .cdg or .bin track", ShowUsage,
     RunShow},
};

}  // namespace gstool

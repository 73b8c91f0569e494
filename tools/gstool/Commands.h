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
int RunExport(const VerbArguments& args);
int RunLyrics(const VerbArguments& args);
int RunLibrary(const VerbArguments& args);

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
extern const char* const ExportUsage;
extern const char* const LyricsUsage;
extern const char* const LibraryUsage;

}  // namespace gstool

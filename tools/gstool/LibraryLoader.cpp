/*
 * Runs `gstool library` by loading the library module on first use and passing it the verb's
 * arguments, and holds that command's usage text. The module is found by its file name and the
 * name of its entry point. Its table of functions is then kept for the rest of the run.
 */
#include "tools/gstool/LibraryModule.h"
#include "tools/gstool/ModuleLoader.h"

namespace gstool {

int RunLibrary(const VerbArguments& args) {
    // A function-local static, so LoadModule runs once, on the first call; should it throw, the
    // reference stays uninitialised and the next call tries again.
    static const LibraryModule& module =
        *static_cast<const LibraryModule*>(LoadModule("gstool-library.so", "GstoolLibraryModule"));
    return module.runLibrary(args);
}

}  // namespace gstool

namespace gstool {

// The verbs, options and defaults listed here are what users are told; the search default of 50 is
// DefaultLimit in LibraryReports.cpp and must change with it.
const char* const LibraryUsage =
    "usage: gstool library VERB ... [--db FILE]\n"
    "  add ROOT [--pattern P]         add a folder of tracks, its file names read by P\n"
    "  remove ROOT                    forget a folder and its tracks (the files stay)\n"
    "  roots                          the folders with their patterns and tracks\n"
    "  scan [ROOT...] [--threads N]   find what is new, changed or gone (every root when\n"
    "                                 none is named); progress on a terminal, then a summary\n"
    "  search WORDS... [--limit N]    tracks as artist<TAB>title<TAB>path, best first (a zip\n"
    "                                 member as path.zip:member.cdg); 50 unless --limit\n"
    "  bad [--csv]                    every file refused, or whose name did not fit, and why\n"
    "  dupes                          tracks whose graphics are the same bytes\n"
    "  versions WORDS... [--limit N]  songs with each of their versions, preferred first\n"
    "  stats                          what the library holds\n"
    "  loudness [FILE...]             measure the loudness (LUFS, true peak) of every track\n"
    "                                 not measured yet, or of the files named, and keep it\n"
    "  pattern ROOT P [--yes]         how P names 20 files of ROOT; kept when confirmed on a\n"
    "                                 terminal or with --yes, and the root's names read again\n"
    "  prefer VENDOR...               the vendors whose versions come first, in order (SC PHM)\n"
    "A pattern names the parts of a file name with {disc} {track} {artist} {title} {ignore},\n"
    "separators as typed (\"{disc} - {artist} - {title}\"); patterns with \"|\" between them are\n"
    "tried in turn. A file no pattern fits is titled by its name. Without --pattern:\n"
    "  {disc}-{track} - {artist} - {title}|{disc} - {artist} - {title}|{artist} - {title}\n"
    "--db FILE: the library file (default: library.db in the settings folder).\n";

}  // namespace gstool

// gstool rename: the track files of a folder between .cdg and .bin names.

#include <unistd.h>

#include <iostream>
#include <string>

#include "author/tracks/RenameTools.h"
#include "cdg/Refused.h"
#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace gstool {

const char* const RenameUsage =
    "usage: gstool rename to-bin|to-cdg FOLDER [--threshold MB] [--yes]\n"
    "  to-bin: every .cdg file in FOLDER larger than MB megabytes (default 4) is assumed\n"
    "  to hold audio and renamed to .bin.\n"
    "  to-cdg: every .bin file in FOLDER is renamed to .cdg, for karaoke software that\n"
    "  only opens .cdg names.\n"
    "  Asks first on a terminal; --yes renames without asking (needed in scripts). A file\n"
    "  whose new name is taken is left alone; every file left alone is named with why.\n";

namespace {

// --yes agrees without reading anything. Otherwise a stdin that is not a terminal is refused
// rather than read, with the question kept in the message. On a terminal only y, Y, yes or YES
// agree; anything else, including an empty line or end of input, declines.
bool AskOnTerminal(const std::string& question, bool yes) {
    if (yes) {
        return true;
    }
    if (::isatty(STDIN_FILENO) == 0) {
        throw cdg::Refused(std::vector<std::string>{
            question, "Not asked: stdin is not a terminal. Give --yes to rename."});
    }
    std::cerr << question << "\nRename? [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

}  // namespace

// The ask callback goes to RenameTracks, which decides when to ask. A cancelled outcome exits
// ExitRefused and prints neither the message nor the left-alone list.
int RunRename(const VerbArguments& args) {
    const Arguments parsed(args, {"--threshold"}, {"--yes"});
    if (parsed.Positional().size() != 2) {
        throw UsageError("rename takes a direction and a folder");
    }
    const std::string& which = parsed.Positional()[0];
    if (which != "to-bin" && which != "to-cdg") {
        throw UsageError("rename goes to-bin or to-cdg");
    }
    const auto direction =
        which == "to-bin" ? tracks::RenameDirection::ToBin : tracks::RenameDirection::ToCdg;
    double threshold = tracks::DefaultThreshold;
    if (const auto text = parsed.Value("--threshold")) {
        threshold = Arguments::ParseNumber("--threshold", *text);
        // Written as a negated comparison so a NaN value is refused too; 0.5 is refused and 1 is
        // accepted.
        if (!(threshold >= 1)) {
            throw UsageError("--threshold takes a number of megabytes from 1");
        }
    }

    const bool yes = parsed.Flag("--yes");
    const tracks::RenameOutcome outcome = tracks::RenameTracks(
        direction, parsed.Positional()[1], threshold,
        [yes](const std::string& question) { return AskOnTerminal(question, yes); });
    if (outcome.cancelled) {
        return ExitRefused;
    }
    std::cout << outcome.message << "\n";
    if (!outcome.leftAlone.empty()) {
        std::cout << "Left alone:\n" << tracks::LeftAloneLines(outcome.leftAlone) << "\n";
    }
    return ExitOk;
}

}  // namespace gstool

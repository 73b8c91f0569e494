// gstool: the file operations of the player and the authoring tool, without a window.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/gstool/Arguments.h"
#include "tools/gstool/Commands.h"

namespace {

constexpr const char* Overview =
    "usage: gstool COMMAND ...\n"
    "  render   the screen of a .cdg or .bin track at a pack or time, as a PNG\n"
    "  bin      create a .bin track from .cdg and WAV files, or extract them again\n"
    "  help     this text, or the usage of one command (gstool help render)\n";

const char* UsageOf(const std::string& verb) {
    if (verb == "render") {
        return gstool::RenderUsage;
    }
    if (verb == "bin") {
        return gstool::BinUsage;
    }
    return Overview;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Overview;
        return gstool::ExitUsage;
    }
    const std::string& verb = args.front();
    if (verb == "help" || verb == "--help" || verb == "-h") {
        std::cout << UsageOf(args.size() > 1 ? args[1] : std::string());
        return gstool::ExitOk;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (verb == "render") {
            return gstool::RunRender(rest);
        }
        if (verb == "bin") {
            return gstool::RunBin(rest);
        }
        std::cerr << "gstool: unknown command " << verb << "\n" << Overview;
        return gstool::ExitUsage;
    } catch (const gstool::UsageError& error) {
        std::cerr << "gstool " << verb << ": " << error.what() << "\n" << UsageOf(verb);
        return gstool::ExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "gstool " << verb << ": " << error.what() << "\n";
        return gstool::ExitRefused;
    }
}

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cdg/Refused.h"
#include "common/InstallLayout.h"
#include "tools/gstool/MediaModule.h"

namespace gstool {

namespace {

constexpr const char* ModuleName = "gstool-media.so";

// Beside gstool in the build tree, in the private library folder when installed.
std::string ModulePath() {
    const std::filesystem::path program = common::ProgramFolder();
    std::error_code error;
    if (std::filesystem::is_regular_file(program / ModuleName, error)) {
        return program / ModuleName;
    }
    return common::PrivateLibraryFolder(program) / ModuleName;
}

const MediaModule& Load() {
    const std::string path = ModulePath();
    // Kept loaded for the rest of the run.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw cdg::Refused("Could not load " + path +
                           (why != nullptr ? std::string(": ") + why : ""));
    }
    using Entry = const MediaModule* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "GstoolMediaModule"));
    if (entry == nullptr || entry() == nullptr)
        throw cdg::Refused(path + " is not gstool's media module");
    return *entry();
}

}  // namespace

const MediaModule& Media() {
    static const MediaModule& module = Load();
    return module;
}

// The commands of the module, as the command table calls them.
int RunInfo(const VerbArguments& args) {
    return Media().runInfo(args);
}
int RunPlay(const VerbArguments& args) {
    return Media().runPlay(args);
}
int RunAudio(const VerbArguments& args) {
    return Media().runAudio(args);
}
int RunShow(const VerbArguments& args) {
    return Media().runShow(args);
}
int RunExport(const VerbArguments& args) {
    return Media().runExport(args);
}
int RunLyrics(const VerbArguments& args) {
    return Media().runLyrics(args);
}

}  // namespace gstool

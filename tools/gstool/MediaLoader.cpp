#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "cdg/Refused.h"
#include "tools/gstool/MediaModule.h"

namespace gstool {

namespace {

constexpr const char* ModuleName = "gstool-media.so";

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/') + 1);
}

const MediaModule& Load() {
    const std::string path = ProgramFolder() + ModuleName;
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

}  // namespace gstool

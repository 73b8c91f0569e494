/*
 * Finds a module's shared object, preferring the file beside the running program and falling back
 * to the private library folder, opens it with every symbol bound at once and kept private, and
 * returns what its named entry function yields. A failed open, a missing entry symbol and an entry
 * that returns null are each turned into cdg::Refused.
 */
#include "tools/gstool/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "cdg/Refused.h"
#include "common/InstallLayout.h"

namespace gstool {
namespace {

// Beside gstool in the build tree, in the private library folder when installed.
std::string ModulePath(const char* fileName) {
    const std::filesystem::path program = common::ProgramFolder();
    std::error_code error;
    // A filesystem error while checking, such as an unreadable folder, counts as absent, so the
    // lookup falls through to the private library folder instead of throwing.
    if (std::filesystem::is_regular_file(program / fileName, error)) {
        return program / fileName;
    }
    return common::PrivateLibraryFolder(program) / fileName;
}

}  // namespace

const void* LoadModule(const char* fileName, const char* entry) {
    const std::string path = ModulePath(fileName);
    // Kept loaded for the rest of the run.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw cdg::Refused("Could not load " + path +
                           (why != nullptr ? std::string(": ") + why : ""));
    }
    using Entry = const void* (*)();
    const auto function = reinterpret_cast<Entry>(::dlsym(handle, entry));
    // A missing symbol and an entry returning null end in the same refusal below.
    const void* module = function != nullptr ? function() : nullptr;
    if (module == nullptr) {
        throw cdg::Refused(path + " is not the module gstool expects");
    }
    return module;
}

}  // namespace gstool

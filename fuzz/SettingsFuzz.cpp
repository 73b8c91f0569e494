// Any bytes as the player's settings file and as the shared profile, in whatever encoding
// they seem to be: they load, and what loads is written back and read again unchanged.

#include <cstdlib>
#include <filesystem>

#include "fuzz/FuzzFiles.h"
#include "player/shell/Ini.h"
#include "player/shell/SharedProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ::setenv("APPDATA", fuzzing::FuzzFolder().c_str(), 1);
        std::filesystem::create_directories(fuzzing::FuzzFolder() / "Glowsmith");
        return true;
    }();
    (void)ready;
    fuzzing::FuzzFile("Glowsmith/data_fuzz.ini", data, size);
    fuzzing::FuzzFile("Glowsmith/gs.ini", data, size);

    shell::clsINI store;
    store.LoadSettings("fuzz");
    const auto entries = store.Entries();
    store.SaveSettings();
    shell::clsINI again;
    again.LoadSettings("fuzz");
    if (again.Entries() != entries) {
        std::abort();
    }
    shell::GetClassicValue(QStringLiteral("showFile"), QString());
    return 0;
}

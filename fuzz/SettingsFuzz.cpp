// Any bytes as the player's settings file and as the shared profile, in whatever encoding
// they seem to be: they load, and what loads is written back and read again unchanged.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "common/SharedProfile.h"
#include "fuzz/FuzzFiles.h"
#include "player/shell/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ::setenv("APPDATA", fuzzing::FuzzFolder().c_str(), 1);
        std::filesystem::create_directories(fuzzing::FuzzFolder() / "Glowsmith");
        common::SetProfileWarningSink([](const QString&, const QString&) {});
        return true;
    }();
    (void)ready;
    // Files that could not be read are moved aside, not lost; one input's are not kept.
    for (const auto& entry :
         std::filesystem::directory_iterator(fuzzing::FuzzFolder() / "Glowsmith")) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    fuzzing::FuzzFile("Glowsmith/data_fuzz.ini", data, size);
    fuzzing::FuzzFile("Glowsmith/gs.ini", data, size);

    // Keys without a value are not kept in the file, and a byte-order mark read inside a
    // value may not come back (text conversions take one at its start for the mark).
    const auto kept = [](const shell::clsINI& store) {
        const auto withoutMarks = [](std::string text) {
            for (auto at = text.find("\xEF\xBB\xBF"); at != std::string::npos;
                 at = text.find("\xEF\xBB\xBF")) {
                text.erase(at, 3);
            }
            return text;
        };
        std::map<std::string, std::string> entries;
        for (const auto& [key, value] : store.Entries()) {
            if (!withoutMarks(value).empty()) {
                entries[key] = withoutMarks(value);
            }
        }
        return entries;
    };
    shell::clsINI store([](const QString&, const QString&) {});
    store.LoadSettings("fuzz");
    store.SaveSettings();
    shell::clsINI again;
    again.LoadSettings("fuzz");
    if (kept(again) != kept(store)) {
        std::abort();
    }
    common::GetClassicValue(QStringLiteral("showFile"), QString());
    return 0;
}

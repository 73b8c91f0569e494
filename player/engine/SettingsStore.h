#pragma once
// The settings the transport reads at start and writes at the end, by key. The player's
// settings file implements it; tests use a map.

#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text of a key, or `fallback` when the key is absent.
    virtual std::string GetSetting(const std::string& key, const std::string& fallback) = 0;
    virtual void SetSetting(const std::string& key, const std::string& value) = 0;
    // Writes the settings to their file.
    virtual void SaveSettings() = 0;
};

}  // namespace engine

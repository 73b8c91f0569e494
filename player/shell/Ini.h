#pragma once
// The player's settings store: key and value texts kept in memory in ascending key order
// and written whole to `data_<store>.ini` in the settings folder (one "key TAB value" line
// each, CR LF, UTF-8; lines ended by LF or CR alone read the same). A store whose file is empty or
// missing takes over its section of the older shared `gs.ini` once.

#include <QString>
#include <functional>
#include <map>
#include <string>

#include "player/engine/SettingsStore.h"

namespace shell {

class clsINI final : public engine::SettingsStore {
public:
    // Shown when the file cannot be written: a title and a text. The player shows a
    // message box; without one the warning goes to standard error.
    using WarningSink = std::function<void(const QString& title, const QString& text)>;

    explicit clsINI(WarningSink warn = {});
    // Where later warnings go; none: standard error.
    void SetWarningSink(WarningSink warn);

    // A data file that is there but cannot be read is moved aside and the store starts
    // empty; the first SaveSettings, once the window answers, tells the user. When it
    // cannot be moved, the store never writes it.
    void LoadSettings(const std::string& storeName);
    void SaveSettings() override;
    // Keys are trimmed and found regardless of letter case; values are kept exactly.
    void SetSetting(const std::string& key, const std::string& value) override;
    std::string GetSetting(const std::string& key, const std::string& fallback) override;
    // Paths inside the settings folder are stored relative to it.
    void SetSettingRelative(const std::string& key, const std::string& path);
    std::string GetSettingRelative(const std::string& key, const std::string& fallback);

    QString DataFilePath() const;
    QString SharedFilePath() const;
    const std::map<std::string, std::string>& Entries() const { return entries_; }

private:
    void ImportSharedSection(const std::string& storeName);

    WarningSink warn_;
    std::string storeName_;
    // Ascending by key, byte by byte; a look-up or a change costs the logarithm of the count,
    // so that a file of any length loads in about the time it takes to read.
    std::map<std::string, std::string> entries_;
    QString loadNotice_;     // what the load did with an unreadable file, not yet shown
    bool keepFile_ = false;  // the data file could not be read nor moved aside
};

}  // namespace shell

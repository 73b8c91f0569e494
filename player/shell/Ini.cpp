#include "player/shell/Ini.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/FileIO.h"
#include "common/SettingsFile.h"
#include "common/SettingsPaths.h"

namespace shell {

using common::clsFileIO;
using common::MakeAbsolutePath;
using common::MakeRelativePath;
using common::ReadSettingsFile;
using common::SetAside;
using common::SetAsideUnreadable;
using common::SettingsFolder;
using common::SettingsRead;
using common::TextEncoding;

namespace {

const QString CannotWriteTitle = QStringLiteral("Cannot Write to Settings File");

// Keys are names: a byte-order mark inside one (two files joined, an editor's mark after
// the one the reader takes) is no part of it.
std::string NormalKey(const std::string& key) {
    QString name = QString::fromUtf8(key);
    name.remove(QChar(0xFEFF));
    return name.trimmed().toLower().toStdString();
}

}  // namespace

clsINI::clsINI(WarningSink warn) {
    SetWarningSink(std::move(warn));
}

void clsINI::SetWarningSink(WarningSink warn) {
    warn_ = std::move(warn);
    if (!warn_) {
        warn_ = [](const QString& title, const QString& text) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        };
    }
}

QString clsINI::DataFilePath() const {
    return SettingsFolder() + QStringLiteral("data_") + QString::fromStdString(storeName_) +
           QStringLiteral(".ini");
}

QString clsINI::SharedFilePath() const {
    return SettingsFolder() + QStringLiteral("gs.ini");
}

void clsINI::LoadSettings(const std::string& storeName) {
    storeName_ = storeName;
    entries_.clear();
    keepFile_ = false;
    const SettingsRead read = ReadSettingsFile(DataFilePath());
    if (!read.problem.isEmpty()) {
        // Saving now would put the defaults over whatever the file holds.
        const SetAside aside = SetAsideUnreadable(DataFilePath(), read.problem);
        loadNotice_ = aside.notice;
        keepFile_ = !aside.moved;
        return;
    }
    if (read.lines.isEmpty()) {
        ImportSharedSection(storeName);
        return;
    }
    for (const QString& line : read.lines) {
        const QStringList parts = (line + QStringLiteral("\t\t")).split(QLatin1Char('\t'));
        SetSetting(parts[0].toStdString(), parts[1].toStdString());
    }
}

void clsINI::ImportSharedSection(const std::string& storeName) {
    storeName_ = storeName;
    entries_.clear();
    const QString header =
        (QStringLiteral("[") + QString::fromStdString(storeName) + QStringLiteral("]")).toLower();
    bool inside = false;
    // A shared file that cannot be read gives nothing; it is the shared file's own writer
    // that moves it aside.
    for (const QString& line : ReadSettingsFile(SharedFilePath()).lines) {
        const QStringList parts = (line + QStringLiteral("==")).split(QLatin1Char('='));
        if (parts[0].startsWith(QLatin1Char('['))) {
            inside = parts[0].toLower() == header;
        } else if (inside) {
            SetSetting(parts[0].toStdString(), parts[1].toStdString());
        }
    }
}

void clsINI::SetSetting(const std::string& key, const std::string& value) {
    const std::string normal = NormalKey(key);
    // The file holds one "key TAB value" a line: an empty key, or a tab or line end inside
    // the key or the value, could never be read back as it was written.
    const auto breaksLine = [](const std::string& text) {
        return text.find_first_of("\t\r\n") != std::string::npos;
    };
    if (normal.empty() || breaksLine(normal) || breaksLine(value))
        return;
    entries_.insert_or_assign(normal, value);
}

std::string clsINI::GetSetting(const std::string& key, const std::string& fallback) {
    const std::string normal = NormalKey(key);
    const auto found = entries_.find(normal);
    return found == entries_.end() ? fallback : found->second;
}

void clsINI::SetSettingRelative(const std::string& key, const std::string& path) {
    SetSetting(key, MakeRelativePath(DataFilePath(), QString::fromStdString(path)).toStdString());
}

std::string clsINI::GetSettingRelative(const std::string& key, const std::string& fallback) {
    const std::string value = GetSetting(key, fallback);
    if (value.empty())
        return {};
    return MakeAbsolutePath(DataFilePath(), QString::fromStdString(value)).toStdString();
}

void clsINI::SaveSettings() {
    if (!loadNotice_.isEmpty()) {
        // Taken first: a save while the message box waits must not tell it again.
        const QString notice = std::exchange(loadNotice_, QString());
        warn_(QString::fromLatin1(common::CannotReadSettingsTitle), notice);
    }
    if (keepFile_)
        return;  // it could not be read nor moved aside: the user was told
    QString text;
    for (const auto& [key, value] : entries_) {
        if (key.empty() || value.empty())
            continue;
        text += QString::fromStdString(key) + QLatin1Char('\t') + QString::fromStdString(value) +
                QStringLiteral("\r\n");
    }
    const QString path = DataFilePath();
    clsFileIO file;
    QString error = file.WriteOpen(path, TextEncoding::Utf8);
    if (error.isEmpty()) {
        file.WriteData(text);
        error = file.WriteClose();  // the old file stays whole unless all of this landed
    }
    if (!error.isEmpty())
        warn_(CannotWriteTitle, path + QStringLiteral("\r\n\r\n") + error);
}

}  // namespace shell

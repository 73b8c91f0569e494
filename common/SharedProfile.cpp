#include "common/SharedProfile.h"

#include <QSet>
#include <QStringList>
#include <cstdio>
#include <mutex>
#include <optional>

#include "common/FileIO.h"
#include "common/SettingsFile.h"
#include "common/SettingsPaths.h"

namespace common {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

std::mutex profileMutex;
ProfileWarningSink profileWarning;
// Files that could not be read nor moved aside: never written over while this program runs.
QSet<QString> keptAsTheyAre;

void Warn(const QString& text) {
    ProfileWarningSink sink;
    {
        const std::lock_guard lock(profileMutex);
        sink = profileWarning;
    }
    const QString title = QString::fromLatin1(CannotReadSettingsTitle);
    if (sink)
        sink(title, text);  // a message box: no lock is held while it waits
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

// The file's lines; none for a missing or empty file. A file that is there but cannot be
// read is moved aside, once, and then reads as missing; nullopt when it could not be moved,
// and the file must not be written.
std::optional<QStringList> ReadLines() {
    const QString path = SharedProfilePath();
    SettingsRead read = ReadSettingsFile(path);
    if (!read.problem.isEmpty()) {
        SetAside aside;
        {
            const std::lock_guard lock(profileMutex);
            if (keptAsTheyAre.contains(path))
                return std::nullopt;  // told already
            aside = SetAsideUnreadable(path, read.problem);
            if (!aside.moved)
                keptAsTheyAre.insert(path);
        }
        Warn(aside.notice);
        if (!aside.moved)
            return std::nullopt;
        return QStringList();
    }
    if (!read.lines.isEmpty() && read.lines.last().isEmpty())
        read.lines.removeLast();  // the piece after the last line end
    return read.lines;
}

// The section's name when `line` starts a section.
std::optional<QString> SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const auto close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool IsKeyLine(const QString& line, const QString& key) {
    const auto equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 &&
           line.left(equals).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

QString ValueOf(const QString& line) {
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    // A value in matching quotes reads without them.
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

// The lines of `section` as [first, end): first is the line after the header; nullopt
// when the file has no such section.
std::optional<std::pair<qsizetype, qsizetype>> FindSection(const QStringList& lines,
                                                           const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (!name || name->compare(section.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !SectionName(lines[end]))
            ++end;
        return std::pair{i + 1, end};
    }
    return std::nullopt;
}

}  // namespace

void SetProfileWarningSink(ProfileWarningSink sink) {
    const std::lock_guard lock(profileMutex);
    profileWarning = std::move(sink);
}

QString SharedProfilePath() {
    return SettingsFolder() + QStringLiteral("gs.ini");
}

QString GetProfileValue(const QString& section, const QString& key, const QString& fallback) {
    const QStringList lines = ReadLines().value_or(QStringList());
    if (const auto range = FindSection(lines, section)) {
        for (qsizetype i = range->first; i < range->second; ++i) {
            if (IsKeyLine(lines[i], key))
                return ValueOf(lines[i]).left(MaxProfileValueLength);
        }
    }
    return fallback.left(MaxProfileValueLength);
}

bool PutProfileValue(const QString& section, const QString& key, const QString& value) {
    // A line end inside would make lines of its own: a path chosen in a dialog could add
    // sections and keys.
    const auto breaksLine = [](const QString& text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value))
        return false;
    const std::optional<QStringList> read = ReadLines();
    if (!read)
        return false;
    QStringList lines = *read;
    const QString newLine = key.trimmed() + QLatin1Char('=') + value;
    if (const auto range = FindSection(lines, section)) {
        qsizetype insertAt = range->first;
        bool replaced = false;
        for (qsizetype i = range->first; i < range->second && !replaced; ++i) {
            if (IsKeyLine(lines[i], key)) {
                lines[i] = newLine;
                replaced = true;
            } else if (!lines[i].trimmed().isEmpty()) {
                insertAt = i + 1;  // after the section's last line that holds something
            }
        }
        if (!replaced)
            lines.insert(insertAt, newLine);
    } else {
        lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << newLine;
    }

    CreateSettingsFolder();
    clsFileIO file;
    if (!file.WriteOpen(SharedProfilePath(), TextEncoding::Utf8).isEmpty())
        return false;
    file.WriteData(lines.join(LineEnd) + LineEnd);
    return file.WriteClose().isEmpty();
}

QString GetClassicValue(const QString& key, const QString& fallback) {
    return GetProfileValue(QStringLiteral("Classic"), key, fallback);
}

bool PutClassicValue(const QString& key, const QString& value) {
    return PutProfileValue(QStringLiteral("Classic"), key, value);
}

}  // namespace common

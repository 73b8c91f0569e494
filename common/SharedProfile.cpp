#include "common/SharedProfile.h"

#include <QStringList>
#include <optional>

#include "common/FileIO.h"
#include "common/SettingsPaths.h"

namespace common {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QStringList ReadLines() {
    QString text;
    try {
        text = clsFileIO::FileRead(SharedProfilePath(), true);
    } catch (const FileIOError&) {
        return {};
    }
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(LineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();  // the piece after the last line end
    return lines;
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

QString SharedProfilePath() {
    return SettingsFolder() + QStringLiteral("gs.ini");
}

QString GetProfileValue(const QString& section, const QString& key, const QString& fallback) {
    const QStringList lines = ReadLines();
    if (const auto range = FindSection(lines, section)) {
        for (qsizetype i = range->first; i < range->second; ++i) {
            if (IsKeyLine(lines[i], key))
                return ValueOf(lines[i]).left(MaxProfileValueLength);
        }
    }
    return fallback.left(MaxProfileValueLength);
}

bool PutProfileValue(const QString& section, const QString& key, const QString& value) {
    QStringList lines = ReadLines();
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

#pragma once
// The shared settings file `gs.ini` in the settings folder: sections in square brackets
// and `key=value` lines under them. Writing a value keeps every other section, key and
// line as it was, and replaces the file in one step.

#include <QString>

namespace common {

inline constexpr int MaxProfileValueLength = 254;

QString SharedProfilePath();

// The value of `key` in `section` (both found regardless of letter case), or `fallback`;
// at most 254 characters.
QString GetProfileValue(const QString& section, const QString& key, const QString& fallback);
// Writes the key, creating the file, the section or the key as needed. False when the file
// could not be written; the old file is then unchanged.
bool PutProfileValue(const QString& section, const QString& key, const QString& value);

// The same in the section "Classic", where the authoring tool keeps its paths.
QString GetClassicValue(const QString& key, const QString& fallback);
bool PutClassicValue(const QString& key, const QString& value);

}  // namespace common

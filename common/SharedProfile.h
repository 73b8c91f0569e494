#pragma once
// The shared settings file `gs.ini` in the settings folder: sections in square brackets
// and `key=value` lines under them. Writing a value keeps every other section, key and
// line as it was, and replaces the file in one step. A file that cannot be read is moved
// aside, with a warning, and never written over.

#include <QString>
#include <functional>

namespace common {

inline constexpr int MaxProfileValueLength = 254;

QString SharedProfilePath();

// Where the warning about a file that could not be read goes (a title and a text); none:
// standard error. Each program gives its message box.
using ProfileWarningSink = std::function<void(const QString& title, const QString& text)>;
void SetProfileWarningSink(ProfileWarningSink sink);

// The value of `key` in `section` (both found regardless of letter case), or `fallback`;
// at most 254 characters.
QString GetProfileValue(const QString& section, const QString& key, const QString& fallback);
// Writes the key, creating the file, the section or the key as needed. False when the file
// could not be written (or could not be read, and is kept as it is); the old file is then
// unchanged.
bool PutProfileValue(const QString& section, const QString& key, const QString& value);

// The same in the section "Classic", where the authoring tool keeps its paths.
QString GetClassicValue(const QString& key, const QString& fallback);
bool PutClassicValue(const QString& key, const QString& value);

}  // namespace common

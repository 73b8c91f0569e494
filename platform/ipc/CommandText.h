#pragma once
// The text a second copy of the player hands to the first: its command-line argument text,
// carried as four upper-case hexadecimal digits per UTF-16 code unit.

#include <QString>
#include <QStringList>
#include <optional>

namespace ipc {

// Every UTF-16 code unit as four upper-case hexadecimal digits: C:\a gives 0043003A005C0061.
QString EncodeCommandText(const QString& text);

// The reverse, four digits at a time; a shorter last group is read as the smaller number it
// names ("41" gives A). nullopt when the command holds anything but hexadecimal digits.
std::optional<QString> DecodeCommandText(const QString& command);

// The arguments after the program name joined by single spaces, trimmed, so that a path with
// spaces arrives whole even when it was not quoted. Empty when there are none.
QString GetCommandLineArg(const QStringList& arguments);

}  // namespace ipc

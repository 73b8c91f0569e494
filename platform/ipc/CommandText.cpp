/*
 * Carries text through the ASCII protocol as hexadecimal UTF-16 code units, and builds that text
 * from the program's arguments.
 */
#include "platform/ipc/CommandText.h"

#include <algorithm>

namespace ipc {

namespace {

// Both upper-case and lower-case digits are read. Anything else gives -1, which the decoder treats
// as a failure.
int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

}  // namespace

QString EncodeCommandText(const QString& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    QString command;
    command.reserve(text.size() * 4);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Shifts of 12, 8, 4 and 0 take the four nibbles high first, so 'C' (0x0043) gives 0043.
        for (int shift = 12; shift >= 0; shift -= 4) {
            command.append(QChar(digits[(u >> shift) & 0xF]));
        }
    }
    return command;
}

std::optional<QString> DecodeCommandText(const QString& command) {
    QString text;
    text.reserve((command.size() + 3) / 4);
    for (qsizetype start = 0; start < command.size(); start += 4) {
        const qsizetype end = std::min<qsizetype>(start + 4, command.size());
        // Each digit shifts the unit left by four bits, so four digits exactly fill 16 bits.
        char16_t unit = 0;
        for (qsizetype i = start; i < end; ++i) {
            const int value = HexValue(command[i]);
            if (value < 0) {
                return std::nullopt;
            }
            unit = static_cast<char16_t>((unit << 4) | value);
        }
        text.append(QChar(unit));
    }
    return text;
}

QString GetCommandLineArg(const QStringList& arguments) {
    // mid(1) drops the program name, and a list with nothing after it gives the empty text.
    return arguments.mid(1).join(QLatin1Char(' ')).trimmed();
}

}  // namespace ipc

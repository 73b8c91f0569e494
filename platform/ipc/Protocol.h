#pragma once
// The line protocol between two copies. A connection carries one request and one reply,
// each a line of ASCII ended by "\n":
//
//   request:  <topic> " " <encoded command>     "SendCommand 0043003A005C0061"
//   reply:    "accepted", or "refused" with, when the receiver says why, " " and the
//             reason encoded the same way    "refused 0046..."
//
// The encoded command is the text of EncodeCommandText (empty for the empty text). A request
// for another topic, with a command that is not hexadecimal, or longer than MaxRequestBytes
// with its "\n", is refused. The running player refuses a track it cannot open.

#include <QByteArray>
#include <QString>
#include <optional>

namespace ipc {

inline constexpr const char* CommandTopic = "SendCommand";
inline constexpr const char* AcceptedReply = "accepted\n";
inline constexpr const char* RefusedReply = "refused\n";
inline constexpr qsizetype MaxRequestBytes = 64 * 1024;
inline constexpr qsizetype MaxReasonCharacters = 1000;

// The request line, "\n" included, that hands `text` over on `topic`.
QByteArray RequestLine(const QString& text,
                       const QString& topic = QString::fromLatin1(CommandTopic));

// The text a request line (without its "\n") hands over, or nullopt when it is refused.
std::optional<QString> ParseRequest(const QByteArray& line);

// The reply line, "\n" included, that refuses a request for `reason` (empty: no reason).
QByteArray RefusalLine(const QString& reason);
// What a reply line says: accepted, refused (with its reason, empty when none was given, and
// without control characters), or nothing that can be read.
struct Answer {
    enum class Kind { Accepted, Refused, None } kind = Kind::None;
    QString reason;
};
Answer ParseReply(const QByteArray& reply);

}  // namespace ipc

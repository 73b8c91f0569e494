#include "platform/ipc/Protocol.h"

#include "platform/ipc/CommandText.h"
#include "platform/ipc/PeerCheck.h"

namespace ipc {

QByteArray RequestLine(const QString& text, const QString& topic) {
    return topic.toUtf8() + ' ' + EncodeCommandText(text).toLatin1() + '\n';
}

std::optional<QString> ParseRequest(const QByteArray& line) {
    QByteArray request = line;
    if (request.endsWith('\r')) {
        request.chop(1);
    }
    const qsizetype space = request.indexOf(' ');
    const QByteArray topic = space < 0 ? request : request.left(space);
    const QByteArray command = space < 0 ? QByteArray() : request.mid(space + 1);
    if (topic != CommandTopic) {
        return std::nullopt;
    }
    return DecodeCommandText(QString::fromLatin1(command));
}

QByteArray RefusalLine(const QString& reason) {
    if (reason.isEmpty()) {
        return RefusedReply;
    }
    // A reason is a line for the user; a path in it may be long, the reply stays short.
    return "refused " + EncodeCommandText(reason.left(MaxReasonCharacters)).toLatin1() + '\n';
}

Answer ParseReply(const QByteArray& reply) {
    Answer answer;
    if (reply.startsWith(AcceptedReply)) {
        answer.kind = Answer::Kind::Accepted;
    } else if (reply.startsWith("refused")) {
        answer.kind = Answer::Kind::Refused;
        const qsizetype end = reply.indexOf('\n');
        const QByteArray rest = reply.mid(7, end < 0 ? -1 : end - 7).trimmed();
        // A line for the user's terminal: nothing in it may act on the terminal.
        answer.reason =
            PrintableText(DecodeCommandText(QString::fromLatin1(rest)).value_or(QString()));
    }
    return answer;
}

}  // namespace ipc

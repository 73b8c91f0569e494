#include "platform/ipc/Protocol.h"

#include "platform/ipc/CommandText.h"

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

}  // namespace ipc

// The encoding of the handed-over text, the argument text of the command line, and the
// request lines of the hand-over.

#include <gtest/gtest.h>

#include "IpcTestSupport.h"
#include "platform/ipc/CommandText.h"
#include "platform/ipc/Protocol.h"

namespace {

// A plain text and its encoded command form.
struct CodingCase {
    QString text;
    QString command;
};

// Each UTF-16 code unit becomes four upper-case hex digits, e.g. 'C' is 0x43, so "0043"; four
// characters give sixteen digits, decoding gives the text back, and empty encodes to empty.
TEST(CommandText, EncodesEveryCodeUnitAsFourUpperCaseDigitsAndDecodesBack) {
    const CodingCase cases[] = {
        {QStringLiteral("C:\\a"), QStringLiteral("0043003A005C0061")},
        {QString(QChar(0x00E9)), QStringLiteral("00E9")},
        {QString(QChar(0x4E2D)), QStringLiteral("4E2D")},
        {QString(QChar(0xE000)), QStringLiteral("E000")},
        {QString(QChar(0xFFFF)), QStringLiteral("FFFF")},
        // A character beyond the first plane travels as its two surrogate code units.
        {QString::fromUcs4(U"\U0001F3A4"), QStringLiteral("D83CDFA4")},
        {QString(), QString()},
    };
    for (const CodingCase& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        EXPECT_EQ(ipc::EncodeCommandText(c.text), c.command);
        EXPECT_EQ(ipc::DecodeCommandText(c.command), c.text);
    }
}

// The decoder also takes lower-case digits and a last group shorter than four: "004141" reads as
// 0041 then 41, giving "AA", and "a" alone gives 0x0A.
TEST(CommandText, DecodesLowerCaseDigitsAndAShortLastGroup) {
    const CodingCase cases[] = {
        {QStringLiteral("A"), QStringLiteral("41")},
        {QStringLiteral("AA"), QStringLiteral("004141")},
        {QString(QChar(0x0A)), QStringLiteral("a")},
        {QString(QChar(0x00E9)), QStringLiteral("00e9")},
    };
    for (const CodingCase& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        EXPECT_EQ(ipc::DecodeCommandText(c.command), c.text);
    }
}

// A sign, a 0x prefix, leading or trailing spaces, a non-hex letter, or a Unicode digit that is
// not ASCII all give nullopt.
TEST(CommandText, RefusesACommandThatIsNotHexadecimal) {
    const QString commands[] = {
        QStringLiteral("004G"),  QStringLiteral("0x41"), QStringLiteral(" 041"),
        QStringLiteral("0041 "), QStringLiteral("-041"), QStringLiteral("00410042+"),
        QString(QChar(0x0660)),  // an Arabic-Indic digit is no hexadecimal digit
    };
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_EQ(ipc::DecodeCommandText(command), std::nullopt);
    }
}

// The first argument is dropped and the rest joined by single spaces and trimmed at both ends: "
// /x.cdg " and "" join to "  /x.cdg  ", trimmed to "/x.cdg", while spaces inside one argument
// stay.
TEST(CommandText, ArgumentTextIsTheArgumentsAfterTheProgramJoinedBySpaces) {
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{"gsplayer"}, ""},
        {{}, ""},
        {{"gsplayer", "/music/song.cdg"}, "/music/song.cdg"},
        {{"gsplayer", "/music/My", "Songs/a", "b.cdg"}, "/music/My Songs/a b.cdg"},
        {{"gsplayer", "/music/My  Songs/a.cdg"}, "/music/My  Songs/a.cdg"},
        {{"gsplayer", "  /x.cdg ", ""}, "/x.cdg"},
        {{"gsplayer", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        EXPECT_EQ(ipc::GetCommandLineArg(c.arguments), c.text);
    }
}

TEST(Protocol, RequestLinesCarryTheTopicAndTheEncodedText) {
    // A request line is the SendCommand topic, a space, the encoded text and a newline.
    EXPECT_EQ(ipc::RequestLine(QStringLiteral("C:\\a")),
              QByteArray("SendCommand 0043003A005C0061\n"));
    EXPECT_EQ(ipc::RequestLine(QString()), QByteArray("SendCommand \n"));

    // The topic must match exactly, case included; a trailing \r is ignored and a missing or empty
    // payload gives an empty text. A second group, bad hex, another topic, an empty line or the
    // two bytes of a UTF-8 é (the 14-byte length keeps both) give nullopt.
    const struct {
        QByteArray line;
        std::optional<QString> text;
    } cases[] = {
        {"SendCommand 0043003A005C0061", QStringLiteral("C:\\a")},
        {"SendCommand 0041\r", QStringLiteral("A")},
        {"SendCommand ", QString()},
        {"SendCommand", QString()},
        {"SendCommand 00G1", std::nullopt},
        {"SendCommand 0041 0042", std::nullopt},
        {"sendcommand 0041", std::nullopt},
        {"OtherTopic 0041", std::nullopt},
        {"", std::nullopt},
        {QByteArray("SendCommand \xc3\xa9", 14), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(ipc::ParseRequest(c.line), c.text);
    }
}

TEST(Protocol, RepliesSayAcceptedOrRefusedWithTheReason) {
    const QString reason = QStringLiteral("File not found: /songs/caf\u00E9.cdg");
    // An empty reason gives exactly the bare refused reply.
    EXPECT_EQ(ipc::RefusalLine(QString()), QByteArray(ipc::RefusedReply));
    const struct {
        QByteArray reply;
        ipc::Answer::Kind kind;
        QString reason;
    } cases[] = {
        {ipc::AcceptedReply, ipc::Answer::Kind::Accepted, ""},
        {ipc::RefusedReply, ipc::Answer::Kind::Refused, ""},
        {ipc::RefusalLine(reason), ipc::Answer::Kind::Refused, reason},
        {ipc::RefusalLine(QString(5000, QLatin1Char('x'))), ipc::Answer::Kind::Refused,
         QString(ipc::MaxReasonCharacters, QLatin1Char('x'))},
        {"", ipc::Answer::Kind::None, ""},
        {"maybe\n", ipc::Answer::Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.left(40).toStdString());
        const ipc::Answer answer = ipc::ParseReply(c.reply);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.reason, c.reason);
    }
}

}  // namespace

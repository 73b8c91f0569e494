/*
 * Reads and writes users' text files. FileRead decodes a file by its byte-order mark (UTF-16
 * either way, or UTF-8); without one, it uses UTF-8 when the bytes survive a round trip, and
 * Latin-1 otherwise. ReadTextFile adds a reason when nothing can be read, and ReadLoad followed by
 * ReadLine hands the text out line by line. Writing runs WriteOpen, then WriteData or WriteLine,
 * then WriteClose: the bytes go to a cdg::ReplacingFile and take the target's place only when
 * WriteClose commits them. handle_ is 1 while a file is open, 0 after it is closed and -1 after a
 * failed open.
 */
#include "common/FileIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cdg/ReplacingFile.h"

namespace common {

namespace {

// Beyond this a "text" file is not one we read whole.
constexpr qint64 MaxTextFileBytes = 64 * 1024 * 1024;

QString FixLineEndsOf(QString text) {
    // Text that already contains any CRLF is returned as it is. Otherwise every LF, or failing
    // that every lone CR, becomes CRLF: "a\nb" gives "a\r\nb".
    if (text.contains(QLatin1String("\r\n")))
        return text;
    if (text.contains(QLatin1Char('\n')))
        return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (text.contains(QLatin1Char('\r')))
        return text.replace(QLatin1Char('\r'), QLatin1String("\r\n"));
    return text;
}

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char byte : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != byte)
            return false;
    }
    return true;
}

QString FromUtf16(const QByteArray& bytes, bool bigEndian) {
    // Little-endian input with an odd byte count just loses its last byte, since the loop needs a
    // full pair; big-endian input refuses it with error 5.
    if (bigEndian && bytes.size() % 2 != 0)
        throw FileIOError(5, "FileRead", "Invalid procedure call or argument");
    QString text;
    text.reserve(bytes.size() / 2);
    // Each pair is one UTF-16 unit, so FF FE 41 00 gives "A"; a surrogate pair stays as two units.
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {  // the mark is dropped
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.append(QChar(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    return text;
}

// The system's text for a failure with an error number, else the refusal's own text ("Not a
// regular file"), never the text of error number 0.
QString ErrorText(const cdg::FileError& error) {
    return error.Code() != 0 ? SystemErrorText(error.Code()) : QString::fromStdString(error.what());
}

}  // namespace

clsFileIO::clsFileIO() = default;
clsFileIO::~clsFileIO() {
    // Closing commits a file that is still open, unless a write to it failed.
    WriteClose();
}

QString clsFileIO::FileRead(const QString& fileName, bool fixLineEnds) {
    const QFileInfo info(fileName);
    // Missing, non-file, empty, over-64-MiB and unopenable files all read as an empty string, with
    // no error.
    if (!info.exists() || !info.isFile() || info.size() < 1)
        return {};
    if (info.size() > MaxTextFileBytes)
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return {};

    QString text;
    try {
        if (StartsWith(bytes, {0xFF, 0xFE})) {
            text = FromUtf16(bytes, false);
        } else if (StartsWith(bytes, {0xFE, 0xFF})) {
            text = FromUtf16(bytes, true);
        } else if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
            text = FromUTF8(bytes, 3);
        } else if (IsUTF8Ex(bytes)) {
            text = FromUTF8(bytes, 0);
        } else {
            text = ToUnicode(bytes);
        }
    } catch (const FileIOError& error) {
        throw FileIOError(error.Number(), "FileRead", error.what());
    }
    return fixLineEnds ? FixLineEndsOf(text) : text;
}

TextFile clsFileIO::ReadTextFile(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info {};
    // Unlike FileRead, this separates the cases: a missing path gives neither text nor reason,
    // while any other refusal gives a reason.
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    }
    if (S_ISDIR(info.st_mode))
        return {{}, QString::fromLocal8Bit(std::strerror(EISDIR))};
    if (!S_ISREG(info.st_mode))
        return {{}, QString::fromLatin1(cdg::NotRegularFileMessage)};
    if (info.st_size > MaxTextFileBytes)
        return {{}, QStringLiteral("Larger than %1 MiB").arg(MaxTextFileBytes >> 20)};
    if (::access(name.constData(), R_OK) != 0)
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    try {
        return {FileRead(fileName, false), {}};
    } catch (const FileIOError&) {
        // The one text that cannot be decoded at all.
        return {{}, QStringLiteral("UTF-16 text of an odd number of bytes")};
    }
}

bool clsFileIO::Kill(const QString& fileName) {
    return QFile::remove(fileName);
}

bool clsFileIO::IsUTF8Ex(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    // Invalid bytes decode to U+FFFD, which re-encodes as three bytes. A lone 0xE9 therefore gives
    // 3 against 1 and fails.
    return ToUTF8(FromUTF8(bytes, 0)).size() == bytes.size();
}

bool clsFileIO::IsUTF8(const QByteArray& bytes, qsizetype length) {
    if (length < 0)
        return false;
    const qsizetype limit = std::min(length, bytes.size());
    int good = 0;
    qsizetype position = 0;
    while (position < limit) {
        const auto b = static_cast<unsigned char>(bytes[position]);
        // ASCII bytes and the bytes 0xFE and 0xFF are skipped and count for nothing, so pure ASCII
        // text returns false.
        if (b <= 0x7F || b >= 0xFE) {
            ++position;
            continue;
        }
        if (b <= 0xBF)
            return false;  // a continuation byte where a sequence should start
        // The lead byte gives the number of continuation bytes: C0-DF one, E0-EF two, F0-F7 three,
        // F8-FB four, FC-FD five.
        const int following = b <= 0xDF ? 1 : b <= 0xEF ? 2 : b <= 0xF7 ? 3 : b <= 0xFB ? 4 : 5;
        const qsizetype last = position + following;
        // Example: E2 82 with length 2 gives last = 2, so the loop ends with good = 0 and the
        // result is false.
        if (last >= limit)
            break;  // cut off by the limit: neither counted nor refused
        for (qsizetype i = position + 1; i <= last; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x80 || c > 0xBF)
                return false;
        }
        ++good;
        position = last + 1;
    }
    return good > 0;
}

QByteArray clsFileIO::ToUTF8(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Only an empty text gives no bytes, and it throws error 87.
    if (bytes.isEmpty())
        throw FileIOError(87, "ToUTF8", "WideCharToMultiByte");
    return bytes;
}

QString clsFileIO::FromUTF8(const QByteArray& bytes, qsizetype start) {
    // The start must fall inside the bytes, so empty input, or a start at the end, throws.
    if (start < 0 || start >= bytes.size())
        throw FileIOError(87, "FromUTF8", "MultiByteToWideChar");
    return QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
}

QString clsFileIO::ToUnicode(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray clsFileIO::FromUnicode(const QString& text) {
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i].unicode() & 0xFF);
    return bytes;
}

QString clsFileIO::ReadLoad(const QString& fileName) {
    lines_.clear();
    loadedText_ = FileRead(fileName, false);
    if (!loadedText_.isEmpty())
        lines_ = loadedText_.split(QLatin1String("\r\n"));
    return loadedText_;
}

QString clsFileIO::ReadLine() {
    if (lines_.isEmpty())
        throw std::out_of_range("ReadLine: no line left");
    return lines_.takeFirst();
}

QString clsFileIO::WriteOpen(const QString& fileName, TextEncoding encoding) {
    // A file still open is committed first, so opening a second file does not discard the first
    // one.
    WriteClose();
    if (fileName.isEmpty()) {
        handle_ = -1;
        return QStringLiteral("Filename is empty");
    }
    try {
        // Start::Empty means the target's old bytes are not copied: the written text replaces them
        // whole, and nothing reaches the target before WriteClose.
        writer_ = std::make_unique<cdg::ReplacingFile>(QFile::encodeName(fileName).toStdString());
    } catch (const cdg::FileError& error) {
        handle_ = -1;
        return ErrorText(error);
    }
    encoding_ = encoding;
    handle_ = 1;
    return {};
}

void clsFileIO::WriteData(const QString& text) {
    if (handle_ <= 0 || text.isEmpty())
        return;
    const QByteArray bytes = encoding_ == TextEncoding::Utf8 ? ToUTF8(text) : FromUnicode(text);
    try {
        writer_->File().Append(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
    } catch (const cdg::FileError& error) {
        // Later writes still go ahead; only the last failing write's number is kept.
        writeError_ = error.Code();  // reported by WriteClose, which then keeps the old file
    }
}

void clsFileIO::WriteLine(const QString& text) {
    WriteData(text + QLatin1String("\r\n"));
}

QString clsFileIO::WriteClose() {
    QString error;
    if (handle_ > 0 && writer_) {
        try {
            // After a write error the commit is skipped. Resetting writer_ below then discards the
            // temporary file, and the target stays as it was.
            if (writeError_ == 0)
                writer_->Commit();
        } catch (const cdg::FileError& failure) {
            writeError_ = failure.Code();
            error = ErrorText(failure);
        }
        if (writeError_ != 0 && error.isEmpty())
            error = SystemErrorText(writeError_);
    }
    writer_.reset();
    writeError_ = 0;
    // A failed open's -1 is kept, so WriteData keeps ignoring text until the next WriteOpen.
    if (handle_ > 0)
        handle_ = 0;
    return error;
}

QString SystemErrorText(int errorNumber) {
    QString text = QString::fromLocal8Bit(std::strerror(errorNumber)).simplified();
    // Access and read-only failures get a list of likely causes after the system text, which
    // simplified() has put on one line.
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS) {
        text += QStringLiteral(
            "\r\n\r\nPossible Causes:\r\n- The file or folder may be read-only\r\n- You may not "
            "have the correct "
            "permissions to write to it\r\n- It may have been opened or locked by another program");
    }
    return text;
}

}  // namespace common

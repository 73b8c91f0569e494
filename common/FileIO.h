#pragma once
// Whole text files with their encoding recognised: UTF-16 with a byte-order mark of either
// order, UTF-8 with or without a mark, otherwise one byte per character. Text lives in
// memory as UTF-16 (QString); the writer writes UTF-8 without a mark or one byte per
// character, and replaces the file only once all of its text is on disk.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace cdg {
class ReplacingFile;
}

namespace common {

// A failed conversion or an unreadable encoding: `source` names the operation that raised it.
class FileIOError : public std::runtime_error {
public:
    FileIOError(int number, std::string source, const std::string& description)
        : std::runtime_error(description), number_(number), source_(std::move(source)) {}
    int Number() const { return number_; }
    const std::string& Source() const { return source_; }

private:
    int number_;
    std::string source_;
};

enum class TextEncoding { SingleByte = 0, Utf8 = 2 };

// A text file as a caller that must not mistake a damaged file for an empty one reads it:
// the text, or why a file that is there could not be read.
struct TextFile {
    QString text;
    QString problem;  // empty: read, or missing
};

class clsFileIO {
public:
    clsFileIO();
    ~clsFileIO();
    clsFileIO(const clsFileIO&) = delete;
    clsFileIO& operator=(const clsFileIO&) = delete;

    // The whole text of a file; empty for a missing file, a folder, an unreadable file or a
    // file of zero bytes. With `fixLineEnds`, a text without any CR LF has its lone LFs (or,
    // failing those, its lone CRs) turned into CR LF.
    static QString FileRead(const QString& fileName, bool fixLineEnds);
    // As FileRead, but a file that exists and cannot be read says why: it is not a regular
    // file, it may not be read, it is larger than a text file can be, or its encoding
    // cannot be decoded. Only a missing file or one of zero bytes reads as the empty text.
    static TextFile ReadTextFile(const QString& fileName);
    static bool Kill(const QString& fileName);

    // True when the bytes survive a UTF-8 round trip unchanged in length.
    static bool IsUTF8Ex(const QByteArray& bytes);
    // A structural scan of the first `length` bytes: true when at least one well-formed
    // multi-byte sequence was seen and nothing malformed.
    static bool IsUTF8(const QByteArray& bytes, qsizetype length);
    static QByteArray ToUTF8(const QString& text);
    static QString FromUTF8(const QByteArray& bytes, qsizetype start);
    static QString ToUnicode(const QByteArray& bytes);   // one code unit per byte
    static QByteArray FromUnicode(const QString& text);  // the low byte of each code unit

    // Line reading: the file's text split at every CR LF.
    QString ReadLoad(const QString& fileName);
    QString ReadLine();  // throws std::out_of_range when no line is left
    int ReadCount() const { return static_cast<int>(lines_.size()); }

    // Writing. WriteOpen returns an error text, empty on success. The text written goes to a
    // temporary file beside the target, which WriteClose puts in place; WriteClose returns
    // the error text of a failed write, empty when the file is in place.
    QString WriteOpen(const QString& fileName, TextEncoding encoding);
    void WriteData(const QString& text);
    void WriteLine(const QString& text);
    QString WriteClose();
    int WriteHandle() const { return handle_; }  // > 0 open, 0 closed, -1 the last open failed

private:
    QStringList lines_;
    QString loadedText_;
    std::unique_ptr<cdg::ReplacingFile> writer_;
    int writeError_ = 0;  // the errno of the first failed write since WriteOpen
    TextEncoding encoding_ = TextEncoding::Utf8;
    int handle_ = 0;
};

// The system's message for an error number; for access denied followed by its causes.
QString SystemErrorText(int errorNumber);

}  // namespace common

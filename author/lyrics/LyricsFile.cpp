/*
 * Chooses a reader for a lyrics file and reads or writes it. FormatOf decides by extension,
 * looking inside a .txt for a "#BPM" line. ReadLyricsFile checks the file, refuses other
 * extensions, reads the text under a size cap and passes it to the matching reader.
 * WriteLyricsFile builds the whole text first, then replaces the file through cdg::ReplacingFile.
 */
#include "author/lyrics/LyricsFile.h"

#include <QString>

#include "author/lyrics/Writers.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "common/FileIO.h"

namespace lyrics {

namespace {

bool HasBpmHeader(std::string_view text) {
    for (const std::string_view line : SplitLines(text)) {
        // Lines are trimmed first, so an indented "#BPM" also counts.
        if (StartsWithLetters(Trim(line), "#BPM")) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<LyricsFormat> FormatOf(const std::filesystem::path& path, std::string_view text) {
    const std::string kind = cdg::GetExtension(path.string());
    if (kind == "lrc") {
        return LyricsFormat::Lrc;
    }
    if (kind == "ass" || kind == "ssa") {
        return LyricsFormat::Ass;
    }
    if (kind == "txt") {
        return HasBpmHeader(text) ? LyricsFormat::UltraStar : LyricsFormat::PlainText;
    }
    return std::nullopt;
}

ReadResult ReadLyrics(LyricsFormat format, std::string_view text) {
    switch (format) {
        case LyricsFormat::Lrc:
            return ReadLrc(text);
        case LyricsFormat::Ass:
            return ReadAss(text);
        case LyricsFormat::UltraStar:
            return ReadUltraStar(text);
        case LyricsFormat::PlainText:
            break;
    }
    return ReadPlainText(text);
}

std::string ReadLyricsText(const std::filesystem::path& path, std::string_view what) {
    std::error_code error;
    // The size is checked before any byte is read.
    if (std::filesystem::file_size(path, error) > MaxLyricsFileBytes) {
        throw cdg::Refused("Too large for " + std::string(what) + " (more than 4 MB):\n" +
                           path.string());
    }
    try {
        return common::clsFileIO::FileRead(QString::fromStdString(path.string()), false)
            .toStdString();
    } catch (const common::FileIOError& failure) {
        // Read failures become cdg::Refused, with the path appended.
        throw cdg::Refused(std::string(failure.what()) + ":\n" + path.string());
    }
}

ReadResult ReadLyricsFile(const std::filesystem::path& path) {
    cdg::CheckInputFile(path);
    const std::string kind = cdg::GetExtension(path.string());
    if (kind != "lrc" && kind != "ass" && kind != "ssa" && kind != "txt") {
        throw cdg::Refused("Not a lyrics file (.lrc, .ass, .ssa or .txt):\n" + path.string());
    }
    const std::string text = ReadLyricsText(path, "a lyrics file");
    // The check above admits only extensions FormatOf knows, so its result holds a value here.
    return ReadLyrics(*FormatOf(path, text), text);
}

void WriteLyricsFile(const Song& song, const std::filesystem::path& path) {
    const std::string kind = cdg::GetExtension(path.string());
    std::string text;
    if (kind == "lrc") {
        text = WriteLrc(song);
    } else if (kind == "ass") {
        text = WriteAss(song);
    } else {
        // ".ssa" is read but never written.
        throw cdg::Refused("Lyrics are written as .lrc or .ass, not:\n" + path.string());
    }
    cdg::ReplacingFile file(path);
    file.File().Append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // Commit runs only after the whole text has been appended.
    file.Commit();
}

}  // namespace lyrics

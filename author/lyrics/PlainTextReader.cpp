// Plain text: the words to be timed by ear.

#include "author/lyrics/Readers.h"

namespace lyrics {

// Only the first row may begin with the UTF-8 byte order mark, which is dropped before the row is
// trimmed.
ReadResult ReadPlainText(std::string_view text) {
    ReadResult result;
    std::vector<PieceLine> lines;
    bool newPage = false;
    const std::vector<std::string_view> rows = SplitLines(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string_view row = rows[i];
        if (i == 0 && row.substr(0, 3) == "\xEF\xBB\xBF") {
            row.remove_prefix(3);
        }
        row = Trim(row);
        if (row.empty()) {
            // A blank row sets a new page for the next taken line, but only once some line is
            // taken, so blank rows at the top start no page; a run of blank rows sets it just
            // once.
            newPage = !lines.empty();
            continue;
        }
        PieceLine line;
        line.sourceLine = static_cast<int>(i + 1);
        line.newPage = newPage;
        newPage = false;
        if (const auto singer = TakeSingerMark(row)) {
            line.singer = *singer;
        }
        // "/" splits a word into syllables; the pieces between keep their spaces, which
        // end the words.
        std::size_t at = 0;
        // The pieces between slashes are kept untrimmed, and empty ones from leading, trailing or
        // doubled slashes are dropped: "lo/ve me/" gives "lo" and "ve me".
        while (at <= row.size()) {
            const std::size_t slash = row.find('/', at);
            const std::string_view piece =
                row.substr(at, slash == std::string_view::npos ? slash : slash - at);
            if (!piece.empty()) {
                // Plain text carries no times, so each piece starts and ends as NoTime.
                line.pieces.push_back({std::string(piece), NoTime, NoTime});
            }
            if (slash == std::string_view::npos) {
                break;
            }
            at = slash + 1;
        }
        bool words = false;
        for (const Piece& piece : line.pieces) {
            words = words || !IsBlank(piece.text);
        }
        // A line whose pieces are all blank is reported with its source line and left out.
        if (!words) {
            result.messages.push_back({line.sourceLine, "a line of only \"/\" is not taken"});
            continue;
        }
        lines.push_back(std::move(line));
    }
    result.song.lines = FinishLines(std::move(lines));
    if (result.song.lines.empty()) {
        result.messages.push_back({0, "no lyrics found"});
    }
    return result;
}

}  // namespace lyrics

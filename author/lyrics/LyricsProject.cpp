/*
 * Reads and writes a lyrics project: a text file with a [song] section (sound and title screen), a
 * [style] section of name=value settings, and a [lyrics] section of lines and their syllables
 * timed in packs. WriteProject emits every setting in the forms ProjectReader parses.
 * ProjectReader walks the rows once, keeping the current section and the line being built, and
 * reports each row it cannot take as a message rather than failing. The file functions store the
 * sound by name alone when it sits beside the project, and make it absolute again on reading.
 */
#include "author/lyrics/LyricsProject.h"

#include <cstdio>
#include <optional>

#include "author/lyrics/LineBuilder.h"
#include "author/lyrics/LyricsFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "cdg/TrackGeometry.h"

namespace lyrics {

namespace {

// The reader skips this row as a comment, since it starts with '#'.
constexpr std::string_view Header = "# Glowsmith lyrics";

std::string ColourText(cdg::ColourValue colour) {
    // "#", six hex digits and the terminator fill the eight characters.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", cdg::RedOf(colour), cdg::GreenOf(colour),
                  cdg::BlueOf(colour));
    return text;
}

std::string TimeText(std::int64_t packs) {
    // "-" marks NoTime; a syllable row with "-" for both times reads back as untimed.
    return packs == NoTime ? "-" : std::to_string(packs);
}

// A whole number from `low` to `high`.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t low, std::int64_t high) {
    // Text that is not a number, or lies outside [low, high], gives nullopt.
    const auto value = Digits(Trim(text));
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos) {
            break;
        }
        // A last word runs to the end of the text, where find_first_of gives npos.
        const std::size_t end = std::min(text.find_first_of(" \t", begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return words;
}

enum class Section { None, Song, Style, Lyrics, Unknown };

// One instance reads one text. section_ steers each row and line_ holds the line under
// construction until the next "line" row or the end.
class ProjectReader {
public:
    ProjectRead Read(std::string_view text) {
        const std::vector<std::string_view> rows = SplitLines(text);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string_view row = rows[i];
            if (i == 0 && row.substr(0, 3) == "\xEF\xBB\xBF") {
                row.remove_prefix(3);
            }
            ReadRow(static_cast<int>(i + 1), Trim(row));
        }
        // Flushes the last line, which no later "line" row would close.
        EndLine();
        return std::move(result_);
    }

    bool SawSection() const { return sawSection_; }

private:
    void Message(int line, std::string text) {
        result_.messages.push_back({line, std::move(text)});
    }

    void ReadRow(int number, std::string_view row) {
        // Blank rows and rows starting with '#' or ';' are comments, the header row among them.
        if (row.empty() || row.front() == '#' || row.front() == ';') {
            return;
        }
        // A header must bracket the whole trimmed row. Any header, even an unknown one, counts for
        // SawSection.
        if (row.front() == '[' && row.back() == ']') {
            const std::string_view name = Trim(row.substr(1, row.size() - 2));
            sawSection_ = true;
            section_ = SameLetters(name, "song")     ? Section::Song
                       : SameLetters(name, "style")  ? Section::Style
                       : SameLetters(name, "lyrics") ? Section::Lyrics
                                                     : Section::Unknown;
            // Rows under an unknown section are then passed over silently, so only its header
            // draws a message.
            if (section_ == Section::Unknown) {
                Message(number, "unknown section " + std::string(row));
            }
            return;
        }
        switch (section_) {
            case Section::Song:
            case Section::Style: {
                const std::size_t equals = row.find('=');
                if (equals == std::string_view::npos) {
                    Message(number, "not a setting (name=value): \"" + std::string(row) + "\"");
                    return;
                }
                const std::string_view key = Trim(row.substr(0, equals));
                const std::string_view value = Trim(row.substr(equals + 1));
                // An unknown key and a bad value draw the same message, and the setting keeps its
                // earlier value.
                if (!(section_ == Section::Song ? SongValue(key, value) : StyleValue(key, value))) {
                    Message(number, "\"" + std::string(row) + "\" is not taken");
                }
                return;
            }
            case Section::Lyrics:
                LyricsRow(number, row);
                return;
            case Section::None:
                Message(number, "not in a section: \"" + std::string(row) + "\"");
                return;
            case Section::Unknown:
                return;
        }
    }

    bool SongValue(std::string_view key, std::string_view value) {
        TitleScreen& title = result_.project.song.titleScreen;
        if (SameLetters(key, "sound")) {
            result_.project.sound = std::string(value);
        } else if (SameLetters(key, "title")) {
            title.title = std::string(value);
        } else if (SameLetters(key, "artist")) {
            title.artist = std::string(value);
        } else if (SameLetters(key, "credits")) {
            title.credits = std::string(value);
        } else {
            return false;
        }
        return true;
    }

    bool StyleValue(std::string_view key, std::string_view value) {
        LyricsStyle& style = result_.project.style;
        // These helpers write the field only when the value parses and is in range, and they
        // return whether it did.
        const auto whole = [value](int& field, int low, int high) {
            const auto number = Number(value, low, high);
            if (number) {
                field = static_cast<int>(*number);
            }
            return number.has_value();
        };
        const auto packs = [value](std::int64_t& field, std::int64_t low) {
            const auto number = Number(value, low, cdg::MaxTrackPacks);
            if (number) {
                field = *number;
            }
            return number.has_value();
        };
        const auto colour = [value](cdg::ColourValue& field) {
            const auto parsed = ParseColour(value);
            if (parsed) {
                field = *parsed;
            }
            return parsed.has_value();
        };
        if (SameLetters(key, "font")) {
            style.font = std::string(value);
            return true;
        }
        if (SameLetters(key, "size")) {
            return whole(style.size, MinFontSize, MaxFontSize);
        }
        if (SameLetters(key, "outline")) {
            return whole(style.outline, 0, MaxOutline);
        }
        if (SameLetters(key, "lines")) {
            return whole(style.lines, 1, MaxLinesPerPage);
        }
        if (SameLetters(key, "align")) {
            const bool left = SameLetters(value, "left");
            if (left || SameLetters(value, "centre") || SameLetters(value, "center")) {
                style.alignment = left ? Alignment::Left : Alignment::Centre;
                return true;
            }
            return false;
        }
        if (SameLetters(key, "lead-in")) {
            // An empty lead-in means none, the form WriteProject writes when the style has none.
            if (value.empty()) {
                style.leadIn.reset();
                return true;
            }
            std::int64_t leadIn = 0;
            const bool taken = packs(leadIn, 0);
            if (taken) {
                style.leadIn = leadIn;
            }
            return taken;
        }
        if (SameLetters(key, "lead")) {
            return packs(style.lead, 0);
        }
        if (SameLetters(key, "break")) {
            return packs(style.breakLength, MinBreakLength);
        }
        struct Named {
            std::string_view name;
            // Each entry points at the member its key sets, so one loop handles every colour.
            // "outline colour" keeps its inner space because only the key's ends are trimmed.
            cdg::ColourValue LyricsStyle::*field;
        };
        static constexpr Named Colours[] = {
            {"background", &LyricsStyle::background},
            {"unsung", &LyricsStyle::unsung},
            {"sung", &LyricsStyle::sung},
            {"sung2", &LyricsStyle::sung2},
            {"sung3", &LyricsStyle::sung3},
            {"outline colour", &LyricsStyle::outlineColour},
        };
        for (const Named& named : Colours) {
            if (SameLetters(key, named.name)) {
                return colour(style.*named.field);
            }
        }
        return false;
    }

    void LyricsRow(int number, std::string_view row) {
        // The row is trimmed and non-empty, so words has at least one entry.
        const std::vector<std::string_view> words = Words(row);
        // "line N [page]" closes the line being built and opens a new one even when malformed. The
        // singer is one when N is not 1 to 3, and the page break is set only when the third of
        // exactly three words is "page".
        if (SameLetters(words.front(), "line")) {
            EndLine();
            const auto singer = words.size() >= 2 ? Number(words[1], 1, 3) : std::nullopt;
            const bool page = words.size() == 3 && SameLetters(words[2], "page");
            if (!singer || words.size() > 3 || (words.size() == 3 && !page)) {
                Message(number, "not a line (line 1, 2 or 3, then page): \"" + std::string(row) +
                                    "\"; taken as singer 1");
            }
            line_ = Line{};
            line_->singer = singer ? static_cast<Singer>(*singer) : Singer::One;
            line_->newPage = page;
            return;
        }
        // A syllable row is exactly start, end, "word" or "part", and text. Rows split at blanks,
        // so the text can hold no space.
        if (words.size() != 4 ||
            !(SameLetters(words[2], "word") || SameLetters(words[2], "part"))) {
            Message(number,
                    "not a syllable (start end word|part text): \"" + std::string(row) + "\"");
            return;
        }
        if (!line_) {
            Message(number, "a syllable before the first line is not taken");
            return;
        }
        Syllable syllable;
        syllable.text = std::string(words[3]);
        syllable.wordEnd = SameLetters(words[2], "word");
        const bool untimed = words[0] == "-" && words[1] == "-";
        const auto start = Number(words[0], 0, cdg::MaxTrackPacks);
        const auto end = Number(words[1], 0, cdg::MaxTrackPacks);
        // Both times must parse and the end must not precede the start. "120 90 word hi" is kept,
        // untimed, with a message.
        if (start && end && *end >= *start) {
            syllable.start = *start;
            syllable.end = *end;
        } else if (!untimed) {
            Message(number, "times " + std::string(words[0]) + " " + std::string(words[1]) +
                                " are not a start and an end within 24 hours; left untimed");
        }
        line_->syllables.push_back(std::move(syllable));
    }

    void EndLine() {
        // A line with no syllables is dropped, page flag and all. The last syllable is marked as
        // ending no word.
        if (line_ && !line_->syllables.empty()) {
            line_->syllables.back().wordEnd = false;
            result_.project.song.lines.push_back(std::move(*line_));
        }
        line_.reset();
    }

    ProjectRead result_;
    Section section_ = Section::None;
    std::optional<Line> line_;
    bool sawSection_ = false;
};

// The sound as the project file names it: its name alone when it is in the file's folder.
std::string SoundBeside(const std::string& sound, const std::filesystem::path& file) {
    const std::filesystem::path path(sound);
    // Only an absolute sound directly in the project's folder is shortened. `file` must be
    // absolute for the folders to compare.
    if (!sound.empty() && path.is_absolute() && path.parent_path() == file.parent_path()) {
        return path.filename().string();
    }
    return sound;
}

}  // namespace

std::string WriteProject(const LyricsProject& project) {
    const LyricsStyle& style = project.style;
    const TitleScreen& title = project.song.titleScreen;
    // Every key is written, empty values included, in the forms SongValue and StyleValue take
    // back.
    std::string out = std::string(Header) + "\n[song]\n";
    out += "sound=" + project.sound + "\n";
    out += "title=" + title.title + "\nartist=" + title.artist + "\ncredits=" + title.credits;
    out += "\n\n[style]\nfont=" + style.font + "\nsize=" + std::to_string(style.size);
    out += "\noutline=" + std::to_string(style.outline) + "\nlines=" + std::to_string(style.lines);
    out += std::string("\nalign=") + (style.alignment == Alignment::Left ? "left" : "centre");
    out += "\nbackground=" + ColourText(style.background);
    out += "\nunsung=" + ColourText(style.unsung) + "\nsung=" + ColourText(style.sung);
    out += "\nsung2=" + ColourText(style.sung2) + "\nsung3=" + ColourText(style.sung3);
    out += "\noutline colour=" + ColourText(style.outlineColour);
    out += "\nlead-in=" + (style.leadIn ? std::to_string(*style.leadIn) : std::string());
    out += "\nlead=" + std::to_string(style.lead);
    out += "\nbreak=" + std::to_string(style.breakLength) + "\n\n[lyrics]\n";
    for (const Line& line : project.song.lines) {
        out += "line " + std::to_string(static_cast<int>(line.singer)) +
               (line.newPage ? " page\n" : "\n");
        for (const Syllable& syllable : line.syllables) {
            out += TimeText(syllable.start) + " " + TimeText(syllable.end) +
                   (syllable.wordEnd ? " word " : " part ") + syllable.text + "\n";
        }
    }
    return out;
}

ProjectRead ReadProject(std::string_view text) {
    return ProjectReader().Read(text);
}

void WriteProjectFile(const LyricsProject& project, const std::filesystem::path& path) {
    LyricsProject written = project;
    // The copy is changed, so the caller's project keeps its absolute sound path.
    written.sound = SoundBeside(project.sound, std::filesystem::absolute(path));
    const std::string text = WriteProject(written);
    cdg::ReplacingFile file(path);
    file.File().Append({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    file.Commit();
}

ProjectRead ReadProjectFile(const std::filesystem::path& path) {
    cdg::CheckInputFile(path);
    const std::string text = ReadLyricsText(path, "a lyrics project");
    // A reader of its own rather than ReadProject, because SawSection is asked after reading.
    ProjectReader reader;
    ProjectRead read = reader.Read(text);
    // Text with no bracketed header at all is refused, whatever its rows held.
    if (!reader.SawSection()) {
        throw cdg::Refused("Not a lyrics project:\n" + path.string());
    }
    std::string& sound = read.project.sound;
    // A relative sound is resolved against the project file's folder, so a bare file name written
    // by SoundBeside becomes absolute again.
    if (!sound.empty() && !std::filesystem::path(sound).is_absolute()) {
        sound = (std::filesystem::absolute(path).parent_path() / sound).lexically_normal().string();
    }
    return read;
}

}  // namespace lyrics

#pragma once
// The sequence of the Sequence tab: lines of .cdg and .bin files, each after a gap, over
// an optional base file, with a lead-in before everything. Plain data and rules; the
// tab's grid shows the lines through the column texts below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cdg/Colour.h"

namespace tracks {

inline constexpr std::string_view NoBaseCaption = "None (create a new file without audio)";
inline constexpr std::int64_t DefaultLeadIn = 300;
// A line whose file is missing or not valid (length 0) is painted in this colour.
inline constexpr cdg::ColourValue NotValidLineColour = cdg::Rgb(255, 0, 0);

// Row codes of the file choice besides line numbers (1 or more).
inline constexpr int AddLinesRow = -100;
inline constexpr int SeveralFilesRow = -101;
inline constexpr int BaseFileRow = -102;
inline constexpr int SequenceFileRow = -106;

enum class BaseParts { Graphics = 0, Audio = 1, GraphicsAndAudio = 2 };

// The grid's columns, in order. The *Packs columns hold the numbers and are never shown;
// the time columns show them as text.
enum SequenceColumn {
    GapColumn,
    GapPacksColumn,
    StartTimeColumn,
    StartPacksColumn,
    LengthColumn,
    LengthPacksColumn,
    EndTimeColumn,
    EndPacksColumn,
    AudioColumn,
    FilenameColumn,
    SequenceColumnCount
};

enum class ColumnShown { WithFullInfo, Never, Always };

struct SequenceColumnInfo {
    std::string_view caption;
    int widthTwips;
    ColumnShown shown;
};

inline constexpr std::array<SequenceColumnInfo, SequenceColumnCount> SequenceColumns{{
    {"Gap", 1200, ColumnShown::WithFullInfo},
    {"GapPacks", 1200, ColumnShown::Never},
    {"Start Time", 1200, ColumnShown::WithFullInfo},
    {"StartPacks", 1200, ColumnShown::Never},
    {"Length", 1200, ColumnShown::WithFullInfo},
    {"LengthPacks", 1200, ColumnShown::Never},
    {"End Time", 1200, ColumnShown::WithFullInfo},
    {"EndPacks", 1200, ColumnShown::Never},
    {"Audio", 900, ColumnShown::Always},
    {"Filename", 6000, ColumnShown::Always},
}};

struct SequenceLine {
    std::int64_t gapPacks = 0;
    std::int64_t startPacks = 0;  // from the start of the sequence, before the lead-in
    std::int64_t lengthPacks = 0;
    std::int64_t endPacks = 0;
    bool audio = true;  // use this file's audio (only a .bin has any)
    std::string path;

    bool NotValid() const { return lengthPacks == 0; }
    // The text of a column: "-" for a zero time, "1"/"" for the Audio box.
    std::string CellText(int column) const;
};

struct BaseFile {
    std::string path;  // empty: no base file
    std::string kind;  // "cdg", "bin", "wav" or empty
    std::int64_t packs = 0;
};

class SequenceModel {
public:
    SequenceModel();

    // Lines are numbered from 1, as the grid's rows.
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const std::vector<SequenceLine>& Lines() const { return lines_; }
    const SequenceLine& Line(int row) const;
    int SelectedRow() const { return selected_; }  // 0: none

    const BaseFile& Base() const { return base_; }
    bool HasBase() const { return !base_.path.empty(); }
    BaseParts Parts() const { return parts_; }
    bool PartEnabled(BaseParts part) const;
    // Selects an enabled option; a disabled one is left alone.
    void SetParts(BaseParts part);
    std::string BaseNameCaption() const;
    std::string BaseLengthCaption() const;

    // "Use Palettes from Tracks Window": enabled for a .cdg or .bin base only.
    bool UsePalettesEnabled() const { return usePalettesEnabled_; }
    bool UsePalettes() const { return usePalettes_; }
    void SetUsePalettes(bool on);

    std::int64_t LeadIn() const { return leadIn_; }
    void SetLeadIn(std::int64_t packs);

    void SetLineAudio(int row, bool audio);

    // Every change of lines, gaps or lengths ends here: starts and ends follow the gaps.
    void SeqRecalc();
    void SeqSelectRow(int row);
    void SeqDeleteFile(int row);
    // direction 0 up, 1 down; a move past either end does nothing.
    void seqMoveLine(int direction, int row);
    void seqSwapLines(int first, int second);
    void NewSequence();
    void SeqClearBase();

    // Applies the files a dialog returned for a row code: AddLinesRow (one file, or
    // several, which count as SeveralFilesRow), BaseFileRow or a line number. Returns the
    // messages to show; a file that is refused changes nothing.
    std::vector<std::string> SeqSelectFile(int rowCode, const std::vector<std::string>& chosen);
    // The same check without a dialog: the path already held by the line or the base.
    std::vector<std::string> SeqCheckFile(int rowCode);
    // Checks the base and every line again; lengths follow the files' current sizes.
    std::vector<std::string> VerifySequenceData();

    // Stores a gap chosen in the line editor; later lines move with it.
    void StoreLineGap(int row, std::int64_t gapPacks);

    // Sets a line as a sequence file holds it, before any check (length 0 until then).
    void AppendUncheckedLine(std::int64_t gapPacks, bool audio, std::string path);
    // The base and its settings as a sequence file holds them; the check that follows
    // enables the options that fit the base's kind.
    void SetUncheckedBase(std::string path, BaseParts parts, bool usePalettes);

private:
    bool ValidRow(int row) const { return row >= 1 && row <= LineCount(); }
    SequenceLine& MutableLine(int row) { return lines_[static_cast<std::size_t>(row - 1)]; }
    // Sets a line's file and length, or throws cdg::Refused; times are not recalculated.
    void CheckLineFile(int row, const std::string& path, bool fromDialog);
    void ApplyLineFile(int row, const std::string& path, bool fromDialog);
    void ApplyBaseFile(const std::string& path);

    std::vector<SequenceLine> lines_;
    int selected_ = 0;
    BaseFile base_;
    BaseParts parts_ = BaseParts::Graphics;
    std::array<bool, 3> partEnabled_{};
    bool usePalettes_ = false;
    bool usePalettesEnabled_ = false;
    std::int64_t leadIn_ = DefaultLeadIn;
};

}  // namespace tracks

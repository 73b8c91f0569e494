#include "author/tracks/SequenceFile.h"

#include "author/tracks/FileChecks.h"
#include "author/tracks/TextLines.h"
#include "cdg/Refused.h"

namespace tracks {
namespace {

constexpr std::string_view Header = "[Sequence]";
constexpr char Checked = '1';
constexpr char Unchecked = '2';

[[noreturn]] void RefuseSequenceFile() {
    throw cdg::Refused(std::string(NotValidDataFileMessage));
}

std::string NextLine(TextLineReader& reader) {
    auto line = reader.Next();
    if (!line) {
        RefuseSequenceFile();
    }
    return std::move(*line);
}

}  // namespace

void SaveSequenceFile(const SequenceModel& sequence, const std::string& path) {
    TextLineWriter out;
    out.Line(Header);
    out.Line(sequence.Base().path);
    std::string flags;
    for (const BaseParts part :
         {BaseParts::Graphics, BaseParts::Audio, BaseParts::GraphicsAndAudio}) {
        flags += sequence.Parts() == part ? "1/" : "0/";
    }
    flags += sequence.UsePalettes() ? "1" : "0";
    out.Line(flags);
    out.Line(std::to_string(sequence.LineCount()));
    for (const SequenceLine& line : sequence.Lines()) {
        out.Line(std::to_string(line.gapPacks) + "/" + (line.audio ? Checked : Unchecked) + "/" +
                 line.path);
    }
    out.Save(path);
}

std::vector<std::string> LoadSequenceFile(SequenceModel& sequence, const std::string& path) {
    sequence.NewSequence();
    TextLineReader reader(path);
    if (!EqualsIgnoringCase(NextLine(reader), Header)) {
        RefuseSequenceFile();
    }

    std::string basePath = NextLine(reader);
    const std::string flagLine = NextLine(reader);
    const auto flags = SplitFields(flagLine);
    if (flags.size() < 4) {
        RefuseSequenceFile();
    }
    BaseParts parts = sequence.Parts();
    for (const BaseParts part :
         {BaseParts::Graphics, BaseParts::Audio, BaseParts::GraphicsAndAudio}) {
        if (flags[static_cast<std::size_t>(part)] == "1") {
            parts = part;
        }
    }
    sequence.SetUncheckedBase(std::move(basePath), parts, flags[3] == "1");

    // The count only bounds the loop: lines are taken as they are read.
    const auto count = ParseWhole(NextLine(reader), MaxFileNumber);
    if (!count) {
        RefuseSequenceFile();
    }
    for (std::int64_t i = 0; i < *count; ++i) {
        // Gap and Audio box come first; the rest of the line is the path, which may hold
        // "/" itself.
        const std::string line = NextLine(reader);
        const auto first = line.find('/');
        const auto second = first == std::string::npos ? first : line.find('/', first + 1);
        if (second == std::string::npos) {
            RefuseSequenceFile();
        }
        const auto gap = ParseWhole(std::string_view(line).substr(0, first), MaxFileNumber);
        if (!gap) {
            RefuseSequenceFile();
        }
        const std::string_view audio = std::string_view(line).substr(first + 1, second - first - 1);
        sequence.AppendUncheckedLine(*gap, audio == "1", line.substr(second + 1));
    }
    return sequence.VerifySequenceData();
}

}  // namespace tracks

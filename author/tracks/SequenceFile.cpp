/*
 * Reads and writes the sequence text file: a "[Sequence]" header, the base path, a flag line with
 * the three base-part choices and the palettes box, a line count, then one "gap/audio/path" line
 * per sequence line. Reading throws the local NotValid at the first thing it can't use, and
 * LoadSequenceFile turns that into a refusal naming the file. The check of every file comes only
 * after a full read.
 */
#include "author/tracks/SequenceFile.h"

#include "author/tracks/FileChecks.h"
#include "author/tracks/TextLines.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"

namespace tracks {
namespace {

constexpr std::string_view Header = "[Sequence]";
constexpr char Checked = '1';
// The Audio box is saved as '1' or '2', and reading takes only "1" as checked.
constexpr char Unchecked = '2';

// Thrown while the lines are read; the load refuses the file by its path.
struct NotValid {};

[[noreturn]] void RefuseSequenceFile() {
    throw NotValid{};
}

std::string NextLine(TextLineReader& reader) {
    auto line = reader.Next();
    if (!line) {
        RefuseSequenceFile();
    }
    return std::move(*line);
}

std::string TooLongMessage(const std::string& path, std::int64_t packs) {
    return path + ": a sequence can last at most " + cdg::MaxTrackText + "; its lines come to " +
           std::to_string(packs) + " packs.";
}

// The lines as far as they can be read, unchecked.
void ReadSequenceFile(SequenceModel& sequence, const std::string& path) {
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
    // If no part flag is "1", the model's current choice stays; if several are, the last one wins.
    BaseParts parts = sequence.Parts();
    for (const BaseParts part :
         {BaseParts::Graphics, BaseParts::Audio, BaseParts::GraphicsAndAudio}) {
        if (flags[static_cast<std::size_t>(part)] == "1") {
            parts = part;
        }
    }
    // The fourth field is the palettes box.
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
        // For "150/1/C:/songs/a.cdg" the gap is 150, the box is "1" and the path is
        // "C:/songs/a.cdg". A line with fewer than two slashes is refused.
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
        // Gaps alone already past the longest track: no need to read on.
        if (sequence.Lines().back().endPacks > cdg::MaxTrackPacks) {
            // This is thrown as cdg::Refused, not NotValid, so its own message reaches the caller.
            throw cdg::Refused(TooLongMessage(path, sequence.Lines().back().endPacks));
        }
    }
}

}  // namespace

void SaveSequenceFile(const SequenceModel& sequence, const std::string& path) {
    TextLineWriter out;
    out.Line(Header);
    out.Line(sequence.Base().path);
    std::string flags;
    for (const BaseParts part :
         {BaseParts::Graphics, BaseParts::Audio, BaseParts::GraphicsAndAudio}) {
        // For example, GraphicsAndAudio with palettes on is saved as "0/0/1/1".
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
    // The model is emptied first, so a refusal part way through leaves only what was read up to
    // there.
    sequence.NewSequence();
    try {
        ReadSequenceFile(sequence, path);
    } catch (const NotValid&) {
        throw cdg::Refused(NotValidFile(path));
    }
    std::vector<std::string> messages = sequence.VerifySequenceData();
    // Once the lengths are known, the last line's end is the latest, since each end builds on the
    // one before; with no lines it is 0. A sequence too long at this stage gets a message, not a
    // refusal.
    const std::int64_t end = sequence.LineCount() == 0 ? 0 : sequence.Lines().back().endPacks;
    if (end > cdg::MaxTrackPacks) {
        messages.push_back(TooLongMessage(path, end));
    }
    return messages;
}

}  // namespace tracks

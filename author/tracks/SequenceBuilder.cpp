/*
 * Checks a sequence, then writes it into a replacing output in order: the base at the lead-in, the
 * Tracks window's palette rows when they are chosen, then each line at its start plus the lead-in.
 * The existing file at the path is replaced only when Commit is reached, so a failure on the way
 * leaves it as it was.
 */
#include "author/tracks/SequenceBuilder.h"

#include <algorithm>
#include <filesystem>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackWriter.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"
#include "cdg/TrackGeometry.h"

namespace tracks {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Any error, such as an output that does not exist yet, counts as not the same file, and an
    // empty path never matches.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

void CheckSequenceHasFiles(const SequenceModel& sequence) {
    if (sequence.LineCount() == 0 && !sequence.HasBase()) {
        throw cdg::Refused(std::string(NoSequenceFilesMessage));
    }
}

void CheckBuildOutput(const SequenceModel& sequence, const std::string& outputPath) {
    const std::string kind = cdg::GetExtension(outputPath);
    // Every check runs before the single refusal, which names the output whatever the reason.
    bool refused = kind != "cdg" && kind != "bin";
    refused = refused || SameFile(outputPath, sequence.Base().path);
    for (const SequenceLine& line : sequence.Lines()) {
        refused = refused || SameFile(outputPath, line.path);
    }
    if (refused) {
        throw cdg::Refused(NotValidFile(outputPath));
    }
}

void CheckSequenceLength(const SequenceModel& sequence) {
    // The sequence ends at the later of the base's end and the lines' ends. With a lead-in of 300,
    // a 1000-pack base and lines ending at 5000, the total is 5300 packs.
    std::int64_t end = sequence.HasBase() ? sequence.Base().packs : 0;
    for (const SequenceLine& line : sequence.Lines()) {
        end = std::max(end, line.endPacks);
    }
    if (sequence.LeadIn() + end > cdg::MaxTrackPacks) {
        throw cdg::Refused(std::string("A sequence can last at most ") + cdg::MaxTrackText +
                           "; this one would last " + std::to_string(sequence.LeadIn() + end) +
                           " packs.");
    }
}

std::vector<int> SequenceBuilder(const SequenceModel& sequence,
                                 const cdg::PaletteList& trackPalettes,
                                 const std::string& outputPath, TrackProgress* progress) {
    CheckSequenceHasFiles(sequence);
    CheckBuildOutput(sequence, outputPath);
    CheckSequenceLength(sequence);

    // Created only after all the checks, so a refusal writes nothing.
    cdg::ReplacingFile replacing(outputPath);
    TrackOutput output{replacing.File(), cdg::GetExtension(outputPath)};
    const std::int64_t leadIn = sequence.LeadIn();

    if (sequence.HasBase()) {
        // Graphics takes only the base's graphics, Audio only its audio, GraphicsAndAudio both.
        const bool graphics = sequence.Parts() != BaseParts::Audio;
        const bool audio = sequence.Parts() != BaseParts::Graphics;
        SequenceAdd(output, {sequence.Base().path, graphics, audio, leadIn, true}, nullptr,
                    progress);
    }
    std::vector<int> skipped;
    if (sequence.UsePalettesEnabled() && sequence.UsePalettes() && !trackPalettes.empty()) {
        // The palettes go in before the lines, which cover them, but they belong to the
        // whole track: the output first takes the length the lines will give it, and only
        // a row past that end is left out.
        for (const SequenceLine& line : sequence.Lines()) {
            if (cdg::IsExistingFile(line.path)) {  // a line gone since its check adds nothing
                // The length comes from the file at the line's path, not from the length stored in
                // the line.
                ExtendOutput(output, line.startPacks + leadIn + SourcePacks(line.path));
            }
        }
        skipped = SequenceAdd(output, {std::string(PaletteListSource), false, false, leadIn, false},
                              &trackPalettes, progress);
    }
    for (const SequenceLine& line : sequence.Lines()) {
        // Lines always give their graphics, and their audio only when the Audio box is set.
        // Written last, they cover the base and the palettes where these overlap.
        SequenceAdd(output, {line.path, true, line.audio, line.startPacks + leadIn, true}, nullptr,
                    progress);
    }
    replacing.Commit();
    return skipped;
}

}  // namespace tracks

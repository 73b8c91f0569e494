#include "author/tracks/SequenceBuilder.h"

#include <filesystem>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackWriter.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Refused.h"

namespace tracks {
namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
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
    bool refused = kind != "cdg" && kind != "bin";
    refused = refused || SameFile(outputPath, sequence.Base().path);
    for (const SequenceLine& line : sequence.Lines()) {
        refused = refused || SameFile(outputPath, line.path);
    }
    if (refused) {
        throw cdg::Refused(NotValidFile(outputPath));
    }
}

void SequenceBuilder(const SequenceModel& sequence, const cdg::PaletteList& trackPalettes,
                     const std::string& outputPath, TrackProgress* progress) {
    CheckSequenceHasFiles(sequence);
    CheckBuildOutput(sequence, outputPath);

    cdg::BinaryFile file = cdg::BinaryFile::Create(outputPath);
    TrackOutput output{file, cdg::GetExtension(outputPath)};
    const std::int64_t leadIn = sequence.LeadIn();

    if (sequence.HasBase()) {
        const bool graphics = sequence.Parts() != BaseParts::Audio;
        const bool audio = sequence.Parts() != BaseParts::Graphics;
        SequenceAdd(output, {sequence.Base().path, graphics, audio, leadIn, true}, nullptr,
                    progress);
    }
    if (sequence.UsePalettesEnabled() && sequence.UsePalettes() && !trackPalettes.empty()) {
        SequenceAdd(output, {std::string(PaletteListSource), false, false, leadIn, true},
                    &trackPalettes, progress);
    }
    for (const SequenceLine& line : sequence.Lines()) {
        SequenceAdd(output, {line.path, true, line.audio, line.startPacks + leadIn, true}, nullptr,
                    progress);
    }
    file.Close();
}

}  // namespace tracks

/*
 * Checks and runs the Create and Extract tools for .bin tracks. TrackBoxes holds the three chosen
 * paths: each choice is checked by extension through CheckChosenPath, and with identical names
 * set, the stem of the last box chosen is copied to the other boxes. CreateBin and ExtractBin each
 * run their own check before any output is opened, so a refused input writes nothing. They then
 * feed their sources through SequenceAdd into ReplacingFile outputs, which replace their targets
 * only when committed.
 */
#include "author/tracks/ConversionTools.h"

#include <memory>
#include <vector>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TrackWriter.h"
#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Pack.h"
#include "cdg/ReplacingFile.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"
#include "player/engine/TrackPaths.h"

namespace tracks {
namespace {

// A file of a positive length that is a multiple of unit.
bool HasWholeUnits(const std::string& path, std::uint64_t unit) {
    // An empty path is refused before the filesystem is asked. Because file_size is given an error
    // code, an unreadable size counts as not whole instead of throwing.
    if (path.empty() || !cdg::IsExistingFile(path)) {
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0 && size % unit == 0;
}

// Marked noreturn so callers can use it as the end of a branch.
[[noreturn]] void Refuse(std::string message) {
    throw cdg::Refused(std::move(message));
}

// A box's fixed refusal, after the file it names when one was chosen.
[[noreturn]] void RefuseBox(const std::string& path, std::string message) {
    // With no path chosen, only the fixed message is shown; otherwise the refusal has two lines,
    // NotValidFile(path) first.
    if (path.empty()) {
        Refuse(std::move(message));
    }
    throw cdg::Refused(std::vector<std::string>{NotValidFile(path), std::move(message)});
}

// The kind each path box holds, in box order.
constexpr const char* BoxKinds[] = {"cdg", "wav", "bin"};

}  // namespace

void CheckChosenPath(TrackBox box, const std::string& path) {
    // The Wav box also accepts any sound engine::IsAudioFile recognises. Every other box needs
    // exactly its kind from BoxKinds, which is indexed by the enum value and so depends on Cdg,
    // Wav, Bin being 0, 1, 2.
    const bool sound = box == TrackBox::Wav && engine::IsAudioFile(path);
    if (!sound && cdg::GetExtension(path) != BoxKinds[static_cast<int>(box)]) {
        Refuse("Not a Valid File:\n" + path);
    }
}

void TrackBoxes::Choose(TrackBox box, const std::string& path) {
    // The check comes first, so a refused path leaves paths and last_ unchanged.
    CheckChosenPath(box, path);
    paths[static_cast<std::size_t>(box)] = path;
    last_ = static_cast<int>(box);
    if (identicalNames) {
        ShareLastName();
    }
}

void TrackBoxes::ShareLastName() {
    // last_ stays -1 until a first successful Choose.
    if (last_ < 0) {
        return;
    }
    // Example: "song.mp3" chosen into the Wav box keeps its name there, while Cdg becomes
    // "song.cdg" and Bin "song.bin". If Bin is chosen later, Wav becomes "song.wav", because the
    // sound is kept only while Wav is the last box chosen.
    const std::string stem = cdg::StripExtension(paths[static_cast<std::size_t>(last_)]);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A sound chosen for Create to convert stays the sound it is.
        const bool sound = i == static_cast<std::size_t>(TrackBox::Wav) &&
                           cdg::GetExtension(paths[i]) != BoxKinds[i] &&
                           static_cast<int>(i) == last_;
        if (!sound) {
            paths[i] = stem + "." + BoxKinds[i];
        }
    }
}

void CheckCreateBin(CombineMode mode, const std::string& cdgPath, const std::string& wavPath,
                    const std::string& binPath, const AudioCheck& audioCheck) {
    // CdgOnly and CdgAndWav both need a .cdg of at least one whole pack.
    if (mode != CombineMode::WavOnly && !HasWholeUnits(cdgPath, cdg::PackBytes)) {
        RefuseBox(cdgPath, "Please select a valid CD+G File to add to your BIN file.");
    }
    if (mode != CombineMode::CdgOnly) {
        std::string problem;
        try {
            // A supplied audioCheck replaces the default WAV reading entirely. It reports trouble
            // by throwing cdg::FileError; any other exception passes through uncaught.
            if (audioCheck) {
                audioCheck(wavPath);
            } else {
                cdg::WavSource wav = cdg::WavFileCheck(wavPath);
                // The file is closed before AudioBytes is read from the header.
                wav.Close();
                // A header with nothing after it (a file cut short) would make a track of nothing.
                if (wav.AudioBytes() == 0) {
                    problem = std::string(WavNoAudioMessage) + wavPath;
                }
            }
        } catch (const cdg::FileError& error) {
            problem = cdg::MessageWithPath(error);
        }
        // Both the no-audio case and a FileError end in the same two-line refusal: the reason
        // first, then the fixed request.
        if (!problem.empty()) {
            throw cdg::Refused(std::vector<std::string>{
                problem, "Please select a valid WAV File to add to your BIN file."});
        }
    }
    // Only emptiness is checked for the output name; its extension then picks the output kind in
    // CreateBin.
    if (binPath.empty()) {
        Refuse("Please select a name for the BIN File you want to create.");
    }
}

void CreateBin(CombineMode mode, const std::string& cdgPath, const std::string& wavPath,
               const std::string& binPath, TrackProgress* progress) {
    // No audioCheck is passed, so CreateBin always uses the default WAV reader.
    CheckCreateBin(mode, cdgPath, wavPath, binPath);
    const bool withCdg = mode != CombineMode::WavOnly;
    const bool withWav = mode != CombineMode::CdgOnly;

    cdg::ReplacingFile replacing(binPath);
    TrackOutput output{replacing.File(), cdg::GetExtension(binPath)};
    // The sound is added before the CD+G packs, into the same file.
    if (withWav) {
        SequenceAdd(output, {wavPath, false, true, 0, true}, nullptr, progress);
    }
    if (withCdg) {
        SequenceAdd(output, {cdgPath, true, false, 0, true}, nullptr, progress);
    }
    // Commit runs only after both additions succeed; an exception before it leaves any existing
    // BIN as it was.
    replacing.Commit();
}

void CheckExtractBin(SplitMode mode, const std::string& binPath, const std::string& cdgPath,
                     const std::string& wavPath) {
    // The BIN must be a whole number of sectors, at least one.
    if (!HasWholeUnits(binPath, cdg::SectorBytes)) {
        RefuseBox(binPath, "Please select a valid BIN File you want to extract from.");
    }
    if (mode != SplitMode::WavOnly && cdgPath.empty()) {
        Refuse("Please select a name for the CD+G File you want to extract.");
    }
    // The WAV output needs a .wav name because a WAV header is written; the CD+G output only needs
    // a non-empty name.
    if (mode != SplitMode::CdgOnly && cdg::GetExtension(wavPath) != "wav") {
        Refuse("Please select a name for the WAV File you want to extract.");
    }
}

void ExtractBin(SplitMode mode, const std::string& binPath, const std::string& cdgPath,
                const std::string& wavPath, TrackProgress* progress) {
    CheckExtractBin(mode, binPath, cdgPath, wavPath);
    const bool toCdg = mode != SplitMode::WavOnly;
    const bool toWav = mode != SplitMode::CdgOnly;

    // Both files or neither: each is complete before either replaces its target.
    std::vector<std::unique_ptr<cdg::ReplacingFile>> outputs;
    if (toCdg) {
        outputs.push_back(std::make_unique<cdg::ReplacingFile>(cdgPath));
        TrackOutput output{outputs.back()->File(), "cdg"};
        SequenceAdd(output, {binPath, true, false, 0, false}, nullptr, progress);
    }
    if (toWav) {
        outputs.push_back(std::make_unique<cdg::ReplacingFile>(wavPath));
        TrackOutput output{outputs.back()->File(), "wav"};
        SequenceAdd(output, {binPath, false, true, 0, false}, nullptr, progress);
    }
    std::vector<cdg::ReplacingFile*> files;
    for (const auto& output : outputs) {
        files.push_back(output.get());
    }
    // Only here do the outputs replace their targets, together.
    cdg::ReplacingFile::CommitAll(files);
}

}  // namespace tracks

/*
 * Decides whether a chosen file fits its role and gives its length in packs. CheckChosenFile takes
 * the extension, checks the size or WAV header that kind needs, and refuses with NotValidFile
 * anything that matches no branch.
 */
#include "author/tracks/FileChecks.h"

#include <filesystem>

#include "cdg/BinaryFile.h"
#include "cdg/FileKind.h"
#include "cdg/Pack.h"
#include "cdg/Refused.h"
#include "cdg/TrackGeometry.h"
#include "cdg/WavFile.h"

namespace tracks {
namespace {

constexpr std::uint64_t PaletteFileBytes = 2 * cdg::PackBytes;

// Marked noreturn so that CheckChosenFile can end on it without a return.
[[noreturn]] void RefuseFile(const std::string& path) {
    throw cdg::Refused(NotValidFile(path));
}

// The size of an existing regular file, else 0.
std::uint64_t FileLength(const std::string& path) {
    if (!cdg::IsExistingFile(path)) {
        return 0;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool TrackKindAllowed(FileRole role) {
    return role == FileRole::SequenceLine || role == FileRole::BaseFile || role == FileRole::Track;
}

}  // namespace

std::string NotValidFile(std::string_view path) {
    return std::string(NotValidFileMessage) + "\n" + std::string(path);
}

CheckedFile CheckChosenFile(FileRole role, const std::string& path) {
    CheckedFile checked{cdg::GetExtension(path), 0};
    const std::string& kind = checked.kind;

    // The palette role is handled first, so any kind other than a two-pack .cdg is refused for it.
    if (role == FileRole::PaletteFile) {
        if (kind != "cdg" || FileLength(path) != PaletteFileBytes) {
            RefuseFile(path);
        }
        checked.packs = 2;
        return checked;
    }
    if (kind == "cdg" || kind == "bin") {
        const std::uint64_t unit = kind == "cdg" ? cdg::PackBytes : cdg::SectorBytes;
        const std::uint64_t length = FileLength(path);
        if (!TrackKindAllowed(role) || length == 0 || length % unit != 0) {
            RefuseFile(path);
        }
        // A .bin counts four packs per sector: a .bin of 10 sectors gives 40 packs.
        checked.packs = static_cast<std::int64_t>(length / unit) * (kind == "bin" ? 4 : 1);
        return checked;
    }
    if (kind == "wav") {
        if (role != FileRole::BaseFile) {
            RefuseFile(path);
        }
        try {
            cdg::WavSource wav = cdg::WavFileCheck(path);
            // Only whole packs of audio count; a remainder shorter than PackAudioBytes is dropped.
            checked.packs = static_cast<std::int64_t>(wav.AudioBytes() / cdg::PackAudioBytes);
            wav.Close();
        } catch (const cdg::FileError& error) {
            // The reader's message with its path replaces NotValidFile for a base WAV.
            throw cdg::Refused(cdg::MessageWithPath(error));
        }
        return checked;
    }
    // A path without an extension passes with 0 packs for every remaining role except Track.
    if (kind.empty() && role != FileRole::Track) {
        return checked;
    }
    // .seq and .trk files are accepted by extension alone; their contents are not opened.
    if ((kind == "seq" && role == FileRole::SequenceFile) ||
        (kind == "trk" && role == FileRole::TrackData)) {
        return checked;
    }
    RefuseFile(path);
}

}  // namespace tracks

/*
 * Prints, for a written file, its path and a count worked out from its size and extension: packs
 * for .cdg, .bin and .wav, plain bytes otherwise.
 */
#include "tools/gstool/WrittenFile.h"

#include <filesystem>
#include <iostream>

#include "cdg/FileKind.h"
#include "cdg/PackTime.h"
#include "cdg/TrackGeometry.h"

namespace gstool {

void ReportWritten(const std::string& path) {
    std::error_code error;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
    // A size that cannot be read prints nothing rather than failing the command.
    if (error) {
        return;
    }
    const std::string kind = cdg::GetExtension(path);
    const auto packs = [&](std::int64_t count, const char* what) {
        std::cout << path << ": " << count << " packs (" << cdg::PackTimeText(count, "xyz") << ")"
                  << what << "\n";
    };
    if (kind == "cdg") {
        packs(size / cdg::PackBytes, ", graphics");
    } else if (kind == "bin") {
        // A .bin counts four packs per whole sector.
        packs(size / cdg::SectorBytes * 4, ", graphics and audio");
    } else if (kind == "wav") {
        packs((size - cdg::WavHeaderBytes) / cdg::PackAudioBytes, " of audio");
    } else {
        std::cout << path << ": " << size << " bytes\n";
    }
}

}  // namespace gstool

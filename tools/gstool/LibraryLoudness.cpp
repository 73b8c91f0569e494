// gstool library loudness: the loudness of every track not measured yet (or of the files
// named), measured through the media module and kept in the library.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "cdg/Refused.h"
#include "host/sound/LoudnessStore.h"
#include "tools/gstool/LibraryVerbs.h"
#include "tools/gstool/MediaModule.h"
#include "tools/gstool/ModuleLoader.h"

namespace gstool {

int RunLibraryLoudness(const Arguments& parsed) {
    // Opens (or creates) the library file as the other verbs do, bringing it up to date.
    hostsound::LoudnessStore store(parsed.Value("--db").value_or(""));
    std::vector<std::string> paths(parsed.Positional().begin() + 1, parsed.Positional().end());
    const bool named = !paths.empty();
    if (!named) {
        paths = store.Unmeasured();
    }
    const auto& media =
        *static_cast<const MediaModule*>(LoadModule("gstool-media.so", "GstoolMediaModule"));
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const auto started = std::chrono::steady_clock::now();
    std::int64_t measured = 0;
    std::int64_t failed = 0;
    double seconds = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (terminal) {
            std::fprintf(stderr, "\rmeasuring %zu of %zu", i + 1, paths.size());
            std::fflush(stderr);
        }
        const hostsound::LoudnessStore::FileStamp stamp = store.Stamp(path);
        const hostsound::LoudnessResult result = media.measureLoudness(path);
        store.Save(stamp, result);
        if (!result.loudness) {
            ++failed;
            if (terminal) {
                std::fputc('\n', stderr);
            }
            std::cerr << result.problem << "\n";
            continue;
        }
        ++measured;
        seconds += result.loudness->seconds;
        char line[64];
        if (result.loudness->lufs) {
            std::snprintf(line, sizeof line, "%.1f LUFS\t%.1f dBTP\t", *result.loudness->lufs,
                          result.loudness->truePeakDbtp);
        } else {
            std::snprintf(line, sizeof line, "silent\t\t");
        }
        std::cout << line << path << "\n";
    }
    if (terminal && !paths.empty()) {
        std::fputc('\n', stderr);
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "%s measured, %s could not be, %.0f s of sound in %.1f s (%.0fx real time)",
                  Grouped(measured).c_str(), Grouped(failed).c_str(), seconds, elapsed,
                  elapsed > 0 ? seconds / elapsed : 0.0);
    std::cout << summary << "\n";
    // Tracks that could not be measured are kept as such; named files must all measure.
    return named && failed > 0 ? ExitRefused : ExitOk;
}

}  // namespace gstool

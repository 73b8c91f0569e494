/*
 * Forwards each media command to the media module, which is loaded once on first use and kept for
 * the rest of the run.
 */
#include "tools/gstool/MediaModule.h"
#include "tools/gstool/ModuleLoader.h"

namespace gstool {

const MediaModule& Media() {
    // A function-local static, so LoadModule runs on the first Media call only and all the
    // commands share the result.
    static const MediaModule& module =
        *static_cast<const MediaModule*>(LoadModule("gstool-media.so", "GstoolMediaModule"));
    return module;
}

// The commands of the module, as the command table calls them.
int RunInfo(const VerbArguments& args) {
    return Media().runInfo(args);
}
int RunPlay(const VerbArguments& args) {
    return Media().runPlay(args);
}
int RunAudio(const VerbArguments& args) {
    return Media().runAudio(args);
}
int RunShow(const VerbArguments& args) {
    return Media().runShow(args);
}
int RunExport(const VerbArguments& args) {
    return Media().runExport(args);
}
int RunLyrics(const VerbArguments& args) {
    return Media().runLyrics(args);
}

}  // namespace gstool

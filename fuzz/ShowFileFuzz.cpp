// Any bytes as a slide show file: it loads or is refused, never loops on its counts and
// never makes more slides than the file can hold.

#include <cstdlib>

#include "author/slides/ShowFile.h"
#include "cdg/Refused.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::FuzzFile("show.shw", data, size);
    slides::SlideList list(fuzzing::FuzzFolder());
    try {
        slides::LoadShow(list, path);
    } catch (const cdg::Refused&) {
    } catch (const cdg::FileError&) {
    }
    if (list.Count() < 1 || list.Count() > slides::MaxSlides ||
        static_cast<std::size_t>(list.Count()) > size + 1) {
        std::abort();
    }
    return 0;
}

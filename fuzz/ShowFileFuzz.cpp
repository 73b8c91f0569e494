// Any bytes as a slide show file: it is read or refused, never loops on its counts and
// never holds more slides than the file can hold. The reader is what LoadShow runs before
// it builds each slide's pictures, which are left out here to keep the run fast.

#include <cstdlib>

#include "author/slides/ShowFile.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::FuzzFile("show.shw", data, size);
    try {
        slides::ShowReader reader(path);
        reader.ReadCounts();
        if (reader.SlideCount() > slides::MaxSlides ||
            static_cast<std::size_t>(reader.SlideCount()) > size + 1) {
            std::abort();
        }
        slides::Slide slide;
        for (int n = 0; n < reader.SlideCount(); ++n) {
            reader.ReadSlide(slide);
        }
    } catch (const cdg::Refused&) {
    } catch (const cdg::FileError&) {
    }
    return 0;
}

// Any bytes as a slide show file: it is read or refused, never loops on its counts and
// never reads more slides than the file can hold (a count larger than the file holds is
// allowed: reading stops where the file ends). The reader is what LoadShow runs before it
// builds each slide's pictures, which are left out here to keep the run fast.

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
        if (reader.SlideCount() > slides::MaxSlides) {
            std::abort();
        }
        slides::Slide slide;
        for (int n = 0; n < reader.SlideCount(); ++n) {
            reader.ReadSlide(slide);
            // Every slide after the first takes at least one line end of the file.
            if (static_cast<std::size_t>(n) > size) {
                std::abort();
            }
        }
    } catch (const cdg::Refused&) {
    } catch (const cdg::FileError&) {
    }
    return 0;
}

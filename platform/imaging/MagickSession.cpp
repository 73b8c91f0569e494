#include "platform/imaging/MagickSession.h"

#include <Magick++.h>

#include <mutex>

namespace imaging {

void EnsureMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        // Bounds on what a hostile or broken file can make the decoders allocate. A
        // 100-megapixel photograph still loads.
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, 30000);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, 30000);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, 120000000);
        // One thread (this also holds for the quantiser, which shares the OpenMP
        // runtime): pictures of a slide show are small, and worker threads spinning on a
        // busy machine made a 50-slide show four times slower.
        MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
    });
}

}  // namespace imaging

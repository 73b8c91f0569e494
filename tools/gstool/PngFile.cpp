#include "tools/gstool/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "cdg/Refused.h"
#include "cdg/ReplacingFile.h"

namespace gstool {

namespace {

using PngBytes = std::vector<std::uint8_t>;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<PngBytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng reports its errors by longjmp back to here.
bool Encode(png_structp png, png_infop info, PngBytes& bytes, const cdg::RgbImage& picture) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// libpng straight away: the file commands need no image library beyond it. The picture is
// encoded in memory, then written as a file that replaces the old one only when whole.
void WritePng(const cdg::RgbImage& picture, const std::string& path) {
    cdg::ReplacingFile file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw cdg::Refused("Could not write " + path);
    }
    PngBytes bytes;
    const bool encoded = Encode(png, info, bytes, picture);
    png_destroy_write_struct(&png, &info);
    if (!encoded)
        throw cdg::Refused("Could not write " + path);
    file.File().Append(bytes);
    file.Commit();
}

}  // namespace gstool

#include "tools/gstool/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "cdg/Refused.h"

namespace gstool {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports its errors by longjmp back to here.
bool Encode(png_structp png, png_infop info, std::FILE* file, const cdg::RgbImage& picture) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, file);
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

// libpng straight away: the file commands need no image library beyond it.
void WritePng(const cdg::RgbImage& picture, const std::string& path) {
    const auto refuse = [&path] { return cdg::Refused("Could not write " + path); };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw refuse();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw refuse();
    }
    const bool written = Encode(png, info, file.get(), picture);
    png_destroy_write_struct(&png, &info);
    if (!written || std::fflush(file.get()) != 0)
        throw refuse();
}

}  // namespace gstool

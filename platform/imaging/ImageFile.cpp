/*
 * Recognises an image by the signature at the start of its bytes, falling back to the file
 * extension for TGA and PICT. It then decodes the bytes through ImageMagick with that format
 * forced and turns the result into an upright RGBA picture. Loading from disk checks the file size
 * against a limit before reading the whole file into memory. ImageMagick's own exceptions during
 * decoding leave as ImageError, as do the size, read and format checks.
 */
#include "platform/imaging/ImageFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "platform/imaging/MagickBridge.h"
#include "platform/imaging/MagickSession.h"

namespace imaging {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<int> signature) {
    // Bytes shorter than the signature do not match.
    if (bytes.size() < signature.size()) {
        return false;
    }
    return std::equal(signature.begin(), signature.end(), bytes.begin(),
                      [](int expected, std::uint8_t actual) { return expected == actual; });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The header of a PCX file: manufacturer 10, a known version, run-length encoding and
// a usual bit depth.
bool LooksLikePcx(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0x0A) {
        return false;
    }
    const int version = bytes[1];
    const int bits = bytes[3];
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
           bytes[2] == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

}  // namespace

std::string_view ImageFormatOf(std::span<const std::uint8_t> leading, std::string_view extension) {
    if (StartsWith(leading, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return "PNG";
    }
    if (StartsWith(leading, {0xFF, 0xD8, 0xFF})) {
        return "JPEG";
    }
    if (StartsWith(leading, {'G', 'I', 'F', '8', '7', 'a'}) ||
        StartsWith(leading, {'G', 'I', 'F', '8', '9', 'a'})) {
        return "GIF";
    }
    if (StartsWith(leading, {'I', 'I', 42, 0}) || StartsWith(leading, {'M', 'M', 0, 42})) {
        return "TIFF";
    }
    if (StartsWith(leading, {'B', 'M'})) {
        return "BMP";
    }
    if (LooksLikePcx(leading)) {
        return "PCX";
    }
    // This point is reached only when no signature matches. The comparison ignores case, so "TGA"
    // and "tga" both count.
    const std::string kind = Lower(extension);
    if (kind == "tga") {
        return "TGA";
    }
    if (kind == "pic") {
        return "PICT";
    }
    // An empty result means the format is unknown, and DecodeImage refuses it.
    return {};
}

RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::string_view extension) {
    const std::string_view format = ImageFormatOf(bytes, extension);
    if (format.empty()) {
        throw ImageError("not an image of a known format");
    }
    // The library is set up before any Magick object is made.
    EnsureMagick();
    try {
        Magick::Image image;
        image.quiet(true);  // warnings (a truncated JPEG) still give a picture
        // subImage 0 with subRange 1 reads only the first frame of a file that holds several, such
        // as an animated GIF.
        image.subImage(0);
        image.subRange(1);
        // Naming the format keeps ImageMagick from guessing it from the bytes.
        image.magick(std::string(format));
        image.read(Magick::Blob(bytes.data(), bytes.size()));
        if (image.columns() == 0 || image.rows() == 0) {
            throw ImageError("the image is empty");
        }
        // Bottom-up TGA files, and photographs turned by their camera, come upright.
        image.autoOrient();
        if (image.colorSpace() == Magick::CMYKColorspace) {
            image.colorSpace(Magick::RGBColorspace);  // CMYK JPEG
        }
        return FromMagick(image);
    } catch (const Magick::Exception& error) {
        // Magick exceptions leave as ImageError carrying ImageMagick's message.
        throw ImageError(error.what());
    }
}

RgbaImage LoadImageFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw ImageError(error.message());
    }
    // The size is checked before the buffer is allocated, so an oversized file is refused before
    // any memory is claimed for it.
    if (size > MaxImageFileBytes) {
        throw ImageError("the file is too large");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read, such as a file that shrank after its size was taken, fails here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw ImageError("the file cannot be read");
    }
    std::string extension = path.extension().string();
    if (!extension.empty()) {
        // extension() keeps the dot, so ".png" becomes "png".
        extension.erase(0, 1);
    }
    return DecodeImage(bytes, extension);
}

}  // namespace imaging

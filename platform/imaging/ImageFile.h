#pragma once
// Image files of the eight formats a slide accepts: bmp, gif, jpg, pcx, pic (Apple
// PICT), png, tga and tif. The format comes from the file's leading bytes, or from the
// extension for the two formats that have no signature (tga, pic); nothing else is
// handed to the decoders.

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/imaging/RgbaImage.h"

namespace imaging {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files larger than this are not read.
inline constexpr std::uintmax_t MaxImageFileBytes = 512u * 1024u * 1024u;

// The decoder a file goes to ("PNG", "JPEG", ..., "PICT"), or empty when it is none of
// the eight.
std::string_view ImageFormatOf(std::span<const std::uint8_t> leadingBytes,
                               std::string_view extension);

// The first picture of the file. Throws ImageError when it cannot be read or decoded.
RgbaImage LoadImageFile(const std::filesystem::path& path);

// The same for bytes already in memory; `extension` is the file's, without the dot.
RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::string_view extension);

}  // namespace imaging

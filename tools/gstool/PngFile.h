#pragma once

#include <string>

#include "cdg/Renderer.h"

namespace gstool {

// Writes an RGB picture as a PNG file; refuses (cdg::Refused) when it cannot.
void WritePng(const cdg::RgbImage& picture, const std::string& path);

}  // namespace gstool

#pragma once
// The one line a command prints for each file it wrote: where it is and what it holds.

#include <string>

namespace gstool {

// "out.bin: 1300 packs (00:04 : 100), audio and graphics" and the like, on stdout.
void ReportWritten(const std::string& path);

}  // namespace gstool

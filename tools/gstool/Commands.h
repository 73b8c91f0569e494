#pragma once
// The verbs of gstool. Each returns the process exit code: ExitOk, ExitRefused (the
// input was refused; its message went to stderr) or ExitUsage.

#include <string>
#include <vector>

namespace gstool {

int RunRender(const std::vector<std::string>& args);
int RunBin(const std::vector<std::string>& args);

extern const char* const RenderUsage;
extern const char* const BinUsage;

}  // namespace gstool

#pragma once
// Runs the gstool built with the tests.

#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

namespace testing_support {

inline ProcessResult Gstool(const std::vector<std::string>& args) {
    return Run(GSTOOL_PATH, args);
}

}  // namespace testing_support

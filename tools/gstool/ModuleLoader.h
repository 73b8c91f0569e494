#pragma once
// gstool's modules: shared objects beside the program (in the private library folder when
// installed), loaded on first use and kept for the rest of the run.

namespace gstool {

// The result of the module's entry function `entry`, which takes no arguments and returns
// a pointer. Throws cdg::Refused when the module cannot be loaded or is not the one asked for.
const void* LoadModule(const char* fileName, const char* entry);

}  // namespace gstool

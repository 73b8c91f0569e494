#pragma once
// `gstool library` lives in a module of its own (the song library needs Qt Core and
// SQLite), loaded only when it runs, so the file commands start without those libraries.

#include "tools/gstool/Commands.h"

namespace gstool {

struct LibraryModule {
    int (*runLibrary)(const VerbArguments& args);
};

}  // namespace gstool

// The module's one entry point, found by name.
extern "C" const void* GstoolLibraryModule();

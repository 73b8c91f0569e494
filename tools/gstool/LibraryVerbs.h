#pragma once
// The verbs of `gstool library`, in the library module.

#include <memory>
#include <string>

#include "library/Library.h"
#include "tools/gstool/Arguments.h"

namespace gstool {

// The library of --db FILE (the settings folder's by default); throws cdg::Refused with
// the reason when it cannot be opened.
std::unique_ptr<library::Library> OpenLibrary(const Arguments& parsed,
                                              library::LibraryOptions options = {});

// 204000 as "204 000".
std::string Grouped(std::int64_t number);

int RunLibrarySearch(const Arguments& parsed);
int RunLibraryBad(const Arguments& parsed);
int RunLibraryDupes(const Arguments& parsed);
int RunLibraryVersions(const Arguments& parsed);
int RunLibraryStats(const Arguments& parsed);
int RunLibraryLoudness(const Arguments& parsed);

}  // namespace gstool

#pragma once
// The history as a spreadsheet reads it: CSV with a header row, fields quoted where they hold
// a comma, a quote or a line break, lines ended by CR LF.

#include <string>
#include <vector>

#include "host/show/ShowModel.h"

namespace show {

// "Night,Time,Singer,Artist,Title,Key,Speed,File", then one line an entry. Times are local
// ("2026-12-13 21:04:05"). A name that a spreadsheet would take for a formula (it begins with
// "=", "+", "-", "@" or a tab) gets a leading apostrophe: names come from anyone's phone.
std::string HistoryCsv(const std::vector<HistoryEntry>& entries);

// Writes HistoryCsv to `path`, replacing the file only once all of it is written. Throws
// cdg::FileError when it cannot.
void ExportHistoryCsv(const std::string& path, const std::vector<HistoryEntry>& entries);

// One field as CSV has it (exposed for tests).
std::string CsvField(const std::string& text, bool isText);

}  // namespace show

/*
 * Turns the show's history into CSV text and writes it to a file. Each entry becomes one CR LF
 * line holding the night, the local start time, the escaped names, the signed key and speed, and
 * the song's location. ExportHistoryCsv builds the whole text first, appends it in one call and
 * then commits the replacing file.
 */
#include "host/show/HistoryCsv.h"

#include <ctime>
#include <span>

#include "cdg/ReplacingFile.h"

namespace show {
namespace {

std::string LocalTime(std::int64_t ms) {
    // Milliseconds are cut to whole seconds; a time that localtime_r cannot convert gives an empty
    // field.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr) {
        return {};
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text, length);
}

std::string SignedNumber(int value) {
    // For example, 2 gives "+2", -3 gives "-3" and 0 gives "0".
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

}  // namespace

std::string CsvField(const std::string& text, bool isText) {
    std::string field = text;
    if (isText && !field.empty() &&
        (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@' ||
         field[0] == '\t' || field[0] == '\r')) {
        // For example, "=SUM(A1)" becomes "'=SUM(A1)". The apostrophe is added before quoting, so
        // it ends up inside any quotes. A leading carriage return is guarded in the same way.
        field.insert(field.begin(), '\'');
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    // Each quote is doubled, so a"b becomes "a""b" once wrapped.
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string HistoryCsv(const std::vector<HistoryEntry>& entries) {
    std::string csv = "Night,Time,Singer,Artist,Title,Key,Speed,File\r\n";
    for (const HistoryEntry& entry : entries) {
        // Keys and speeds are numbers with their sign: "+2" is text to no spreadsheet.
        csv += std::to_string(entry.night) + "," + LocalTime(entry.startedMs) + "," +
               CsvField(entry.singer, true) + "," + CsvField(entry.song.artist, true) + "," +
               CsvField(entry.song.title, true) + "," + SignedNumber(entry.key) + "," +
               SignedNumber(entry.speed) + "," + CsvField(entry.song.Location(), true) + "\r\n";
    }
    return csv;
}

void ExportHistoryCsv(const std::string& path, const std::vector<HistoryEntry>& entries) {
    const std::string csv = HistoryCsv(entries);
    cdg::ReplacingFile file(path);
    file.File().Append(std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
    file.Commit();
}

}  // namespace show

#include "author/tracks/TrackDataFile.h"

#include <algorithm>
#include <optional>

#include "author/tracks/FileChecks.h"
#include "author/tracks/TextLines.h"
#include "cdg/Refused.h"

namespace tracks {
namespace {

constexpr std::string_view Header = "[TrackData]";
constexpr std::int64_t MaxColourValue = 0xFFFFFF;

// Thrown while the lines are read; the load refuses the file by its path.
struct NotValid {};

[[noreturn]] void RefuseTrackData() {
    throw NotValid{};
}

std::string NextLine(TextLineReader& reader) {
    auto line = reader.Next();
    if (!line) {
        RefuseTrackData();
    }
    return std::move(*line);
}

std::int64_t Number(std::string_view text, std::int64_t max) {
    const auto value = ParseWhole(text, max);
    if (!value) {
        RefuseTrackData();
    }
    return *value;
}

// A line of exactly `count` numbers separated by "/".
std::vector<std::string_view> Fields(const std::string& line, std::size_t count) {
    auto fields = SplitFields(line);
    if (fields.size() != count) {
        RefuseTrackData();
    }
    return fields;
}

std::int64_t Count(TextLineReader& reader) {
    return Number(NextLine(reader), MaxFileNumber);
}

// The lists as far as they can be read.
void ReadTrackData(const std::string& path, TrackData& data) {
    TextLineReader reader(path);
    if (!EqualsIgnoringCase(NextLine(reader), Header)) {
        RefuseTrackData();
    }

    // Counts only bound the loops: rows are added as their lines are read.
    for (std::int64_t i = 0, n = Count(reader); i < n; ++i) {
        const std::string line = NextLine(reader);
        const auto fields = Fields(line, 17);
        cdg::PaletteRow row;
        for (std::size_t k = 0; k < 16; ++k) {
            row.colours[k] = static_cast<cdg::ColourValue>(Number(fields[k], MaxColourValue));
        }
        row.startPack = Number(fields[16], MaxFileNumber);
        // Colours read from a track are never 0, so a half of zeros is one the row did
        // not load: it stays absent and is not written back as black.
        for (std::size_t half = 0; half < 2; ++half) {
            const auto begin = row.colours.begin() + static_cast<std::ptrdiff_t>(8 * half);
            row.holds[half] = std::any_of(begin, begin + 8, [](auto c) { return c != 0; });
        }
        data.palettes.push_back(row);
    }
    for (std::int64_t i = 0, n = Count(reader); i < n; ++i) {
        const std::string line = NextLine(reader);
        const auto fields = Fields(line, 2);
        data.gaps.push_back({Number(fields[0], MaxFileNumber), Number(fields[1], MaxFileNumber)});
    }
    for (std::int64_t i = 0, n = Count(reader); i < n; ++i) {
        const std::string line = NextLine(reader);
        const auto fields = Fields(line, 2);
        const std::int64_t pack = Number(fields[0], MaxFileNumber);
        data.clears.push_back({pack, static_cast<int>(Number(fields[1], 15))});
    }
}

}  // namespace

void SaveTrackData(const TrackData& data, const std::string& path) {
    TextLineWriter out;
    out.Line(Header);
    out.Line(std::to_string(data.palettes.size()));
    for (const cdg::PaletteRow& row : data.palettes) {
        std::string line;
        for (std::size_t k = 0; k < row.colours.size(); ++k) {
            // A half the row does not hold is saved as colours of value 0.
            line += std::to_string(row.HoldsHalfOf(static_cast<int>(k)) ? row.colours[k] : 0);
            line += "/";
        }
        out.Line(line + std::to_string(row.startPack));
    }
    out.Line(std::to_string(data.gaps.size()));
    for (const GapRow& gap : data.gaps) {
        out.Line(std::to_string(gap.startPack) + "/" + std::to_string(gap.sizePacks));
    }
    out.Line(std::to_string(data.clears.size()));
    for (const ClearRow& clear : data.clears) {
        out.Line(std::to_string(clear.pack) + "/" + std::to_string(clear.colour));
    }
    out.Save(path);
}

void LoadTrackData(const std::string& path, TrackData& data) {
    data = TrackData{};
    try {
        ReadTrackData(path, data);
    } catch (const NotValid&) {
        throw cdg::Refused(NotValidFile(path));
    }
}

}  // namespace tracks

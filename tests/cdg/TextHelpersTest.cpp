/*
 * Checks the text helpers: pack counts shown as minutes, seconds and leftover packs in a spaced
 * and a compact layout, and the lower-cased extension and the stem of a file path.
 */
#include <gtest/gtest.h>

#include "cdg/FileKind.h"
#include "cdg/PackTime.h"

namespace {

TEST(PackTimeText, MinutesSecondsAndPacks) {
    struct Case {
        std::int64_t packs;
        std::string zero;
        std::string text;
    };
    // At 300 packs a second and 18000 a minute, 19650 is 18000 plus 5 × 300 plus 150, giving
    // "01:05 : 150"; the 125-minute case shows minutes are not cut to two digits.
    const Case cases[] = {
        {0, "", ""},
        {0, "-", "-"},
        {0, "xyz", "00:00 : 000"},
        {19650, "", "01:05 : 150"},
        {2000, "xyz", "00:06 : 200"},
        {299, "", "00:00 : 299"},
        {18000 * 125 + 300 * 59 + 1, "", "125:59 : 001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cdg::PackTimeText(c.packs, c.zero), c.text) << c.packs;
    }
}

TEST(PackTimeText, CompactAndFields) {
    using cdg::PackTimeStyle;
    EXPECT_EQ(cdg::PackTimeText(0, "xyz", PackTimeStyle::Compact), "00:00:000");
    EXPECT_EQ(cdg::PackTimeText(1650, "xyz", PackTimeStyle::Compact), "00:05:150");
    EXPECT_EQ(cdg::PackTimeText(1799999, "xyz", PackTimeStyle::Compact), "99:59:299");
    // A negative count puts its sign before the fields of its magnitude.
    EXPECT_EQ(cdg::PackTimeText(-300, "", PackTimeStyle::Compact), "-00:01:000");
    const cdg::PackTimeFields fields = cdg::SplitPackTime(16650);
    EXPECT_EQ(fields.minutes + "|" + fields.seconds + "|" + fields.packs, "00|55|150");
    // The minutes of INT64_MIN are its magnitude divided by 18000, so splitting the most negative
    // value does not overflow.
    EXPECT_EQ(cdg::SplitPackTime(INT64_MIN).minutes, "512409557603043");
}

TEST(FileKind, ExtensionOfTheFileName) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/music/Song.CDG", "cdg", "/music/Song"},
        {"/music/my.songs/track", "", "/music/my.songs/track"},
        {"a.b.BIN", "bin", "a.b"},
        {"noext", "", "noext"},
        {"/x/.hidden", "hidden", "/x/"},
    };
    // The extension is taken only after the last dot of the last path part: a dot in a folder name
    // does not count, and ".hidden" is all extension.
    for (const auto& [path, extension, stripped] : cases) {
        EXPECT_EQ(cdg::GetExtension(path), extension) << path;
        EXPECT_EQ(cdg::StripExtension(path), stripped) << path;
    }
}

}  // namespace

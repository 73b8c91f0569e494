// The readers under the scanner: zip central directories (names in every encoding, zip64,
// damage), name patterns and the folding that search and songs compare by.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cdg/BinaryFile.h"
#include "library/Folding.h"
#include "library/NamePattern.h"
#include "library/ZipDirectory.h"
#include "tests/library/ZipMaker.h"

namespace {

using testing_support::MakeZip;
using testing_support::StoredItem;
using testing_support::ZipItem;
using Bytes = std::vector<std::uint8_t>;

// Counts the reads a reader makes.
class CountedBytes final : public cdg::ByteSource {
public:
    explicit CountedBytes(const Bytes& bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.Size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        // Every ReadAt counts, even one past the end that returns nothing, so maxReads bounds the
        // calls a reader makes.
        ++reads;
        return bytes_.ReadAt(offset, out);
    }
    // Mutable because ReadAt is const, as the ByteSource interface requires.
    mutable int reads = 0;

private:
    cdg::MemoryBytes bytes_;
};

// Every member holds 48 bytes of 9, so the loop below can check the size and the CRC of every
// entry. madeBy is the host byte of the zip's "version made by" (0 DOS, 3 Unix, 11 NTFS in the
// cases), and flags is the general-purpose bit field (0x800 for UTF-8 names, 1 for encryption).
ZipItem Named(std::string name, std::uint8_t madeBy, std::uint16_t flags = 0) {
    ZipItem item = StoredItem(std::move(name), Bytes(48, 9));
    item.madeBy = madeBy;
    item.flags = flags;
    return item;
}

// The Info-ZIP block that gives a member's name in UTF-8.
std::vector<std::uint8_t> UnicodePathBlock(const std::string& stored, const std::string& utf8) {
    // The Info-ZIP header id, then two size bytes set at the end, then version 1.
    Bytes block = {0x75, 0x70, 0, 0, 1};
    // The CRC-32 of the stored name lets a reader see that the UTF-8 name still belongs to the
    // name it replaces.
    const auto crc = testing_support::Crc32(Bytes(stored.begin(), stored.end()));
    for (int i = 0; i < 4; ++i) {
        block.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    block.insert(block.end(), utf8.begin(), utf8.end());
    // The size counts only the data after the 4 header bytes. For "Beyoncé (live).cdg" (19 UTF-8
    // bytes), the block is 5 + 4 + 19 = 28 bytes and the size is 24. Only the low byte is set,
    // which holds while the data stays under 256 bytes.
    block[2] = static_cast<std::uint8_t>(block.size() - 4);
    return block;
}

TEST(ZipDirectory, ReadsNamesSizesAndChecksumsInFewReads) {
    ZipItem unicode = Named("Beyonc\x82.cdg", 0);
    unicode.extra = UnicodePathBlock(unicode.name, "Beyoncé (live).cdg");
    Bytes longComment = MakeZip({Named("a.cdg", 3)}, {false, std::string(10000, 'c')});
    Bytes damaged = MakeZip({Named("a.cdg", 3), Named("b.mp3", 3)});
    // With no comment, the end record is the last 22 bytes. Offset 10 in it, 12 from the end, is
    // the low byte of the total entry count, raised from 2 to 9.
    damaged[damaged.size() - 12] = 9;  // the entry count: more than the directory holds
    Bytes outside = MakeZip({Named("a.cdg", 3)});
    // Offset 17 in the 22-byte end record is the top byte of the directory offset, so the offset
    // becomes at least 0x7F000000, far past this small file.
    outside[outside.size() - 5] = 0x7F;  // the directory offset: past the end
    // Halving drops the end of the central directory and the end record.
    Bytes cut = MakeZip({Named("a.cdg", 3), Named("b.mp3", 3)});
    cut.resize(cut.size() / 2);

    struct Case {
        const char* what;
        Bytes zip;
        std::vector<std::string> names;
        std::string problem;
        int maxReads;
    };
    // maxReads is a ceiling: one read for a tail that fits, up to three when a 10 000-byte comment
    // or a search through junk needs more, and none for an empty file.
    const Case cases[] = {
        {"UTF-8 flag", MakeZip({Named("Beyoncé.cdg", 3, 0x800)}), {"Beyoncé.cdg"}, "", 1},
        {"UTF-8 without the flag", MakeZip({Named("Mötley.mp3", 3)}), {"Mötley.mp3"}, "", 1},
        {"CP437 from DOS",
         MakeZip({Named("M\x94tley Cr\x81"
                        "e.cdg",
                        0)}),
         {"Mötley Crüe.cdg"},
         "",
         1},
        {"CP437 from Unix, told by its letters",
         MakeZip({Named("Beyonc\x82.cdg", 3)}),
         {"Beyoncé.cdg"},
         "",
         1},
        {"Windows-1252 from NTFS, told by its letters",
         MakeZip({Named("Beyonc\xE9.cdg", 11)}),
         {"Beyoncé.cdg"},
         "",
         1},
        {"Unicode path block", MakeZip({unicode}), {"Beyoncé (live).cdg"}, "", 1},
        {"zip64",
         MakeZip({Named("a.cdg", 3), Named("b.mp3", 3)}, {true, ""}),
         {"a.cdg", "b.mp3"},
         "",
         1},
        {"a comment longer than the first read", longComment, {"a.cdg"}, "", 3},
        {"empty", {}, {}, "empty file", 0},
        {"not a zip", Bytes(5000, 'x'), {}, "not a zip archive", 3},
        {"cut in half", cut, {}, "truncated zip", 2},
        {"directory past the end", outside, {}, "truncated zip", 1},
        {"more members than its directory holds",
         damaged,
         {},
         "damaged zip: more members than the central directory holds",
         1},
    };
    // Each case gets its own CountedBytes, so reads counts only that case.
    for (const Case& c : cases) {
        const CountedBytes file(c.zip);
        const library::ZipDirectory directory = library::ReadZipDirectory(file);
        EXPECT_EQ(directory.problem, c.problem) << c.what;
        std::vector<std::string> names;
        for (const library::ZipEntry& entry : directory.entries) {
            names.push_back(entry.name);
            EXPECT_EQ(entry.size, 48u) << c.what;
            EXPECT_EQ(entry.crc, testing_support::Crc32(Bytes(48, 9))) << c.what;
        }
        EXPECT_EQ(names, c.names) << c.what;
        // LE, so a reader that needs fewer reads still passes.
        EXPECT_LE(file.reads, c.maxReads) << c.what;
    }
}

// Method 9 is reported by name with its number, and bit 0 of the flags, set on the second member
// only, marks encryption.
TEST(ZipDirectory, MethodsAndEncryptionAreTold) {
    ZipItem deflate64 = Named("a.cdg", 3);
    deflate64.method = 9;
    ZipItem encrypted = Named("b.mp3", 3, 1);
    const Bytes zip = MakeZip({deflate64, encrypted});
    const library::ZipDirectory directory = library::ReadZipDirectory(cdg::MemoryBytes(zip));
    ASSERT_EQ(directory.entries.size(), 2u);
    EXPECT_EQ(library::MethodName(directory.entries[0].method), "Deflate64 (method 9)");
    EXPECT_FALSE(directory.entries[0].Encrypted());
    EXPECT_TRUE(directory.entries[1].Encrypted());
}

// N lists disc, track, artist and title in that order. The cases show that the last field takes
// the rest, separators included, that literal text matches in any case, that underscores in fields
// become spaces, and that {ignore} drops its text.
TEST(NamePattern, ReadsTheCommonFormsAndLeavesTheRest) {
    struct Case {
        std::string pattern;
        std::string stem;
        std::optional<library::TrackName> name;
    };
    using N = library::TrackName;
    // The default tries {disc}-{track} first, as the last three cases show.
    const std::string common = library::NamePattern::Default;
    const Case cases[] = {
        {"{disc} - {artist} - {title}", "SC8123 - Abba - Waterloo",
         N{"SC8123", 0, "Abba", "Waterloo"}},
        {"{artist} - {title}", "AC-DC - Back In Black - Live",
         N{"", 0, "AC-DC", "Back In Black - Live"}},
        {"{title} - {artist}", "Waterloo - Abba", N{"", 0, "Abba", "Waterloo"}},
        {"{disc}-{track} - {artist} - {title}", "SF123-05 - The Beatles - Let It Be",
         N{"SF123", 5, "The Beatles", "Let It Be"}},
        {"{disc}_{track}_{artist}_{title}", "PHM01_3_Queen_Bohemian_Rhapsody",
         N{"PHM01", 3, "Queen", "Bohemian Rhapsody"}},
        {"{ignore} - {artist} - {title}", "001 - Abba - Waterloo", N{"", 0, "Abba", "Waterloo"}},
        {"{artist} - {title} [karaoke]", "Abba - Waterloo [KARAOKE]", N{"", 0, "Abba", "Waterloo"}},
        // A disc is one word with a digit; a track one to three digits.
        {"{disc} - {artist} - {title}", "Abba - Waterloo - Live", std::nullopt},
        {"{disc}-{track} - {artist} - {title}", "SC8123-A - Abba - Waterloo", std::nullopt},
        {"{artist} - {title}", "Waterloo", std::nullopt},
        {"{artist} - {title}", " - Waterloo", std::nullopt},
        // The default tries the vendor forms first.
        {common, "SC8123-05 - Abba - Waterloo", N{"SC8123", 5, "Abba", "Waterloo"}},
        {common, "SC8123 - Abba - Waterloo", N{"SC8123", 0, "Abba", "Waterloo"}},
        {common, "Abba - Waterloo", N{"", 0, "Abba", "Waterloo"}},
    };
    for (const Case& c : cases) {
        const std::optional<library::TrackName> name =
            library::NamePattern::Parse(c.pattern).Apply(c.stem);
        // ASSERT, so that a name present on one side only stops the case before c.name is
        // dereferenced.
        ASSERT_EQ(name.has_value(), c.name.has_value()) << c.pattern << " on " << c.stem;
        if (name) {
            EXPECT_EQ(name->disc, c.name->disc) << c.stem;
            EXPECT_EQ(name->track, c.name->track) << c.stem;
            EXPECT_EQ(name->artist, c.name->artist) << c.stem;
            EXPECT_EQ(name->title, c.name->title) << c.stem;
        }
    }
}

TEST(NamePattern, RefusesWhatItCannotRead) {
    const std::pair<std::string, std::string> cases[] = {
        {"{artist} - {name}", "no field {name}"},
        {"{artist}{title}", "two fields need a separator between them"},
        {"{artist} - {artist} {title}", "{artist} is given twice"},
        {"{disc} - {artist}", "a pattern needs {title}"},
        {"{artist - {title}", "no field {artist - {title}"},
        {"{artist} - {title", "a \"{\" without its \"}\""},
        {"artist} - {title}", "a \"}\" without its \"{\""},
        {"{title}||{artist} - {title}", "an empty pattern"},
        {std::string(1001, 'x'), "a pattern is at most 1000 bytes"},
    };
    for (const auto& [pattern, message] : cases) {
        // Parse must throw PatternError, and ADD_FAILURE is reached only when it does not.
        try {
            library::NamePattern::Parse(pattern);
            ADD_FAILURE() << pattern << " was taken";
        } catch (const library::PatternError& error) {
            // The message needs only to contain the expected text, not to equal it.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << pattern << ": " << error.what();
        }
    }
}

// NameKey lowercases, drops accents and apostrophes or periods, turns "&" into "and" and "/" into
// a space, folds ligatures and full-width letters, and moves a leading "The" or "A" to the end. So
// "The Beatles" and "Beatles, The" share "beatles the", while "The" alone stays "the".
TEST(Folding, CaseAccentsPunctuationAndArticles) {
    const std::pair<std::string, std::string> cases[] = {
        {"Beyoncé", "beyonce"},
        {"MÖTLEY CRÜE", "motley crue"},
        {"The Beatles", "beatles the"},
        {"Beatles, The", "beatles the"},
        {"A Flock of Seagulls", "flock of seagulls a"},
        {"The", "the"},
        {"Don't Stop Believin'", "dont stop believin"},
        {"R.E.M.", "rem"},
        {"Simon & Garfunkel", "simon and garfunkel"},
        {"AC/DC", "ac dc"},
        {"Sigur Rós", "sigur ros"},
        {"Røyksopp", "royksopp"},
        {"Straße", "strasse"},
        {"ﬁre ＡＢＢＡ", "fire abba"},
        {"Mr. Brightside", "mr brightside"},
        {"  __  ", ""},
    };
    // Each pair gives an input and its exact key, and a text of only spaces and underscores gives
    // an empty key.
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(library::NameKey(text), key) << text;
    }
}

}  // namespace

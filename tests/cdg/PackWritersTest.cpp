/*
 * Checks the functions that build packs and the outputs that take them. Each Create_Pack_* writes
 * into a PackSink: a PackCollector keeps packs in memory for byte comparison, while a PackOutput
 * on a BinaryFile writes them one after another in Cdg mode, or in Bin mode as sectors of 2352
 * audio bytes followed by four packs. Audio comes from a WAV source until it runs out, silence
 * otherwise. Colour encoding and the choice of palette source are tested between the two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cdg/BinaryFile.h"
#include "cdg/PackOutput.h"
#include "cdg/PackWriters.h"
#include "tests/support/TestFiles.h"

namespace {

using cdg::PackCollector;
using testing_support::Bytes;

// The leading bytes of a pack as written, followed by zeros to its end.
Bytes Padded(std::initializer_list<int> head) {
    // A pack is 24 bytes: command in byte 0 (9 here for graphics), instruction in byte 1, data
    // from byte 4.
    Bytes bytes(head.begin(), head.end());
    bytes.resize(24, 0);
    return bytes;
}

TEST(PackWriters, WriteTheirBytes) {
    struct Case {
        std::string name;
        std::function<void(cdg::PackSink&)> write;
        Bytes expected;
    };
    // Removal writes instruction 6 with row 5 in byte 6 and column 49 (0x31) in byte 7, colours
    // and lines zero. Scrolls use 24 to copy and 20 to preset, the direction in bits 5 and 4 (L
    // 0x20, D 0x10) and the offset below, so D with 12 gives 0x1C.
    const Case cases[] = {
        {"border 12", [](auto& out) { cdg::Create_Pack_Border(out, 12); },
         Padded({9, 2, 0, 0, 12})},
        {"removal 49,5,0", [](auto& out) { cdg::Create_Pack_Removal(out, 49, 5, 0); },
         Padded({9, 6, 0, 0, 0, 0, 5, 0x31})},
        {"scroll L copy", [](auto& out) { cdg::Create_Pack_Scroll(out, "L", true, 0, 0); },
         Padded({9, 0x18, 0, 0, 0, 0x20, 0})},
        {"scroll D preset 0,12", [](auto& out) { cdg::Create_Pack_Scroll(out, "D", false, 0, 12); },
         Padded({9, 0x14, 0, 0, 0, 0, 0x1C})},
        {"offset only", [](auto& out) { cdg::Create_Pack_Scroll(out, "", true, 3, 0); },
         Padded({9, 0x18, 0, 0, 0, 3, 0})},
        {"L beats R, U beats D",
         [](auto& out) { cdg::Create_Pack_Scroll(out, "RLDU", false, 1, 2); },
         Padded({9, 0x14, 0, 0, 0, 0x21, 0x22})},
        {"transparency", [](auto& out) { cdg::Create_Pack_Transparency_Off(out); },
         Padded({9, 28})},
        {"empty", [](auto& out) { cdg::Create_Pack_Empty(out); }, Padded({})},
    };
    for (const Case& c : cases) {
        PackCollector out;
        c.write(out);
        ASSERT_EQ(out.packs.size(), 1u) << c.name;
        EXPECT_EQ(Bytes(out.packs[0].begin(), out.packs[0].end()), c.expected) << c.name;
    }
}

TEST(PackWriters, ClearScreenIsSixteenPresetsWithTheirRepeats) {
    PackCollector out;
    cdg::Create_Pack_CLS(out, 4);
    ASSERT_EQ(out.packs.size(), 16u);
    // Colour 4 in byte 4 and the repeat count 0 to 15 in byte 5.
    for (int n = 0; n < 16; ++n) {
        const auto& pack = out.packs[static_cast<std::size_t>(n)];
        EXPECT_EQ(Bytes(pack.begin(), pack.end()), Padded({9, 1, 0, 0, 4, n}));
    }
}

TEST(PackWriters, ColoursKeepTheHighNibbleOfEachComponent) {
    struct Case {
        cdg::ColourValue colour;
        int a, b;
    };
    // Each component keeps only its top four bits, so 16 and 31 both give 1, landing as 0x04;
    // (0x1F, 0xEF, 0x08) gives nibbles 1, 14, 0, packed as 0001 11 and 10 0000, bytes 0x07 and
    // 0x20.
    const Case cases[] = {
        {cdg::Rgb(255, 255, 255), 0x3F, 0x3F}, {cdg::Rgb(128, 0, 0), 0x20, 0x00},
        {cdg::Rgb(0, 255, 0), 0x03, 0x30},     {cdg::Rgb(0x1F, 0xEF, 0x08), 0x07, 0x20},
        {cdg::Rgb(16, 0, 0), 0x04, 0x00},      {cdg::Rgb(31, 0, 0), 0x04, 0x00},
    };
    for (const Case& c : cases) {
        const auto bytes = cdg::EncodeColour(c.colour);
        EXPECT_EQ(bytes[0], c.a) << std::hex << c.colour;
        EXPECT_EQ(bytes[1], c.b) << std::hex << c.colour;
    }
}

TEST(PackWriters, PaletteSourcesChooseTheColours) {
    // Picture entry i is red 16 * i and work entry i green 16 * i, so a wrong source shows in the
    // colour; work entry 16 is the blue the fade background should give.
    cdg::PaletteSources sources;
    for (int i = 0; i < 16; ++i) {
        sources.picture[static_cast<std::size_t>(i)] = cdg::Rgb(16 * i, 0, 0);
        sources.work[static_cast<std::size_t>(i)] = cdg::Rgb(0, 16 * i, 0);
    }
    sources.work[16] = cdg::Rgb(0, 0, 0xF0);
    cdg::PaletteList rows(2);
    rows[0].colours.fill(cdg::Rgb(0x50, 0x50, 0x50));
    rows[1].colours.fill(cdg::Rgb(0xA0, 0xA0, 0xA0));
    rows[1].holds = {false, true};  // row 2 has only its high half: "X" below
    sources.rows = &rows;

    PackCollector out;
    // The fade background fills all 16 entries, low and high load alike, with work entry 16: (0,
    // 0, 0xF0) encodes to 0x00, 0x0F.
    cdg::Create_Pack_Colours(out, cdg::FadeBackgroundSource, sources);
    ASSERT_EQ(out.packs.size(), 2u);
    EXPECT_EQ(out.packs[0][1], 30);
    EXPECT_EQ(out.packs[1][1], 31);
    for (const auto& pack : out.packs) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(pack[static_cast<std::size_t>(4 + 2 * i)], 0x00);
            EXPECT_EQ(pack[static_cast<std::size_t>(5 + 2 * i)], 0x0F);
        }
    }

    EXPECT_EQ(cdg::SourceColour(cdg::PictureSource, 5, sources), cdg::Rgb(80, 0, 0));
    EXPECT_EQ(cdg::SourceColour(cdg::WorkPaletteSource, 5, sources), cdg::Rgb(0, 80, 0));
    // Sources from 1 up name rows of the list; an entry a row does not hold comes from the row
    // above.
    EXPECT_EQ(cdg::SourceColour(2, 3, sources), cdg::Rgb(0x50, 0x50, 0x50));  // one row up
    EXPECT_EQ(cdg::SourceColour(2, 12, sources), cdg::Rgb(0xA0, 0xA0, 0xA0));
    const cdg::Pack lowOfRow2 = cdg::Get_Pal_Pack(0, 2, sources);
    // Nibble 5 in every component: red 0101 with green's top 01 gives 0x15, green's low 01 with
    // blue 0101 gives 0x15.
    EXPECT_EQ(lowOfRow2[4], 0x15);  // (0x50, 0x50, 0x50) from row 1
    EXPECT_EQ(lowOfRow2[5], 0x15);
    // Row 1 now lacks its low half too, so index 3 cannot come from it.
    rows[0].holds = {false, true};
    rows[0].colours[3] = 0;
    EXPECT_EQ(cdg::SourceColour(1, 3, sources), 0u);  // row 1 has no row above
}

class PackOutputFile : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // dir is declared first, so it exists when path is computed.
    std::string path = dir.File("out.bin");
};

TEST_F(PackOutputFile, CdgModeAppendsPacks) {
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Cdg);
    cdg::Create_Pack_CLS(out, 4);
    file.Close();
    // 16 packs of 24 bytes each, nothing else.
    EXPECT_EQ(testing_support::ReadBytes(path).size(), 384u);
    EXPECT_EQ(out.PackCount(), 16u);
}

TEST_F(PackOutputFile, BinModeWritesSectorsOfSilenceAndFourPacks) {
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Bin);
    for (int i = 0; i < 6; ++i) {
        // Borders 1 to 6 and two empty packs fill exactly two groups of four.
        cdg::Create_Pack_Border(out, static_cast<std::uint8_t>(i + 1));
    }
    cdg::Create_Pack_Empty(out);
    cdg::Create_Pack_Empty(out);
    file.Close();
    const Bytes bytes = testing_support::ReadBytes(path);
    // Each sector is 2352 audio bytes, zeros with no WAV given, then four packs, 96 bytes.
    ASSERT_EQ(bytes.size(), 2u * 2448u);
    for (int sector = 0; sector < 2; ++sector) {
        const auto start = bytes.begin() + sector * 2448;
        EXPECT_TRUE(std::all_of(start, start + 2352, [](auto b) { return b == 0; }));
        for (int k = 0; k < 4; ++k) {
            const int pack = 4 * sector + k;
            // Byte 4 of each pack holds its border colour, 1 to 6, or 0 for the empty packs.
            EXPECT_EQ(start[2352 + 24 * k + 4], pack < 6 ? pack + 1 : 0) << pack;
        }
    }
}

TEST_F(PackOutputFile, BinModeTakesAudioUntilItRunsOut) {
    // 3000 bytes fill the first 2352-byte sector and 648 bytes of the second.
    const Bytes audio = testing_support::AudioPattern(3000);  // one sector and a bit
    const std::string wavPath = dir.File("a.wav");
    testing_support::WriteBytes(wavPath, testing_support::WavFileBytes(audio));
    cdg::WavSource wav = cdg::WavFileCheck(wavPath);
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, cdg::OutputMode::Bin, &wav);
    for (int i = 0; i < 12; ++i) {
        cdg::Create_Pack_Empty(out);
    }
    file.Close();
    const Bytes bytes = testing_support::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 3u * 2448u);
    Bytes heard(bytes.begin(), bytes.begin() + 2352);
    heard.insert(heard.end(), bytes.begin() + 2448, bytes.begin() + 2448 + 2352);
    Bytes expected = audio;
    // Past the audio the second sector is padded with zeros.
    expected.resize(2 * 2352, 0);
    EXPECT_EQ(heard, expected);
    // The third sector, audio and empty packs alike, is all zeros.
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * 2448, bytes.end(), [](auto b) { return b == 0; }));
}

}  // namespace

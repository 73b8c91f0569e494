// gstool render: the screen of a track as a PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <random>

#include "cdg/BinaryFile.h"
#include "cdg/PackOutput.h"
#include "cdg/PackWriters.h"
#include "cdg/TileEncoder.h"
#include "tests/gstool/GstoolRun.h"
#include "tests/support/Packs.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Bytes;
using testing_support::Gstool;
using testing_support::ProcessResult;

// Converting to RGB888 makes every pixel comparable with qRgb values, whatever format the PNG was
// saved in.
QImage Load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

class RenderVerb : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

// A random 16-colour picture with its palette, written as a track: palette, border, clear
// screen, then every tile through the encoder.
struct EncodedPicture {
    cdg::IndexedPicture picture;
    cdg::PaletteSources palette;
};

// A fixed seed writes the same picture on each run; the returned picture and palette are what the
// render must reproduce.
EncodedPicture WritePicture(const std::string& path, cdg::OutputMode mode) {
    std::mt19937 random(5);
    EncodedPicture encoded;
    for (auto& colour : encoded.palette.picture) {
        // Each palette entry keeps only 24 bits of the generator's 32.
        colour = random() & 0xFFFFFF;
    }
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 288; ++x) {
            // Blocks of a few colours with noise, so tiles hold from one to sixteen colours.
            const int base = static_cast<int>((x / 24 + y / 16) % 16);
            // About one pixel in four takes a random index instead.
            encoded.picture.At(x, y) =
                static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 16 : base);
        }
    }
    cdg::IndexedPicture blank;
    cdg::BinaryFile file = cdg::BinaryFile::Create(path);
    cdg::PackOutput out(file, mode);
    cdg::Create_Pack_Colours(out, cdg::PictureSource, encoded.palette);
    cdg::Create_Pack_Border(out, 3);
    cdg::Create_Pack_CLS(out, 0);
    cdg::TileEncoder encoder(encoded.picture, blank);
    // 48 columns by 16 rows, counted from 1, cover 288 × 192, so each tile spans 6 × 12 pixels.
    for (int r = 1; r <= 16; ++r) {
        for (int c = 1; c <= 48; ++c) {
            encoder.CreateTile(out, c, r, -1, -1, 0, 0);
        }
    }
    // Pads to a multiple of four packs, the number whose audio (4 × 588 bytes) fills one 2352-byte
    // sector, so a .bin ends on a whole sector.
    while (out.PackCount() % 4 != 0) {
        cdg::Create_Pack_Empty(out);
    }
    file.Close();
    return encoded;
}

// What a CD+G screen shows for a colour: the high nibble of each component, times 17.
QRgb Shown(cdg::ColourValue colour) {
    // Example: red 0xAB keeps nibble 0xA = 10 and shows as 10 × 17 = 170.
    return qRgb((cdg::RedOf(colour) >> 4) * 17, (cdg::GreenOf(colour) >> 4) * 17,
                (cdg::BlueOf(colour) >> 4) * 17);
}

TEST_F(RenderVerb, AnEncodedPictureRendersBackIdentically) {
    // The same picture written in both output modes must render the same.
    for (const auto& [name, mode] :
         {std::pair{"p.cdg", cdg::OutputMode::Cdg}, std::pair{"p.bin", cdg::OutputMode::Bin}}) {
        const std::string track = dir.File(name);
        const EncodedPicture encoded = WritePicture(track, mode);
        const std::string png = dir.File("p.png");
        const ProcessResult result = Gstool({"render", track, "-o", png});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Load(png);
        ASSERT_EQ(image.size(), QSize(288, 192));
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 288; ++x) {
                // Each pixel must show its palette colour at the screen's 4-bit depth.
                const QRgb expected = Shown(encoded.palette.picture[encoded.picture.At(x, y)]);
                ASSERT_EQ(image.pixel(x, y), expected) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(RenderVerb, RenderStopsAtTheRequestedPackOrTime) {
    // White from pack 1500 on (5 s); black before.
    std::vector<cdg::Pack> packs(2000, cdg::EmptyPack);
    // Pack 0 loads the low palette half; the 1500th pack, index 1499, runs instruction 1 with
    // colour 1 and turns the screen white.
    packs[0] = testing_support::GraphicsPack(30, {0, 0, 0x3F, 0x3F});
    packs[1500 - 1] = testing_support::GraphicsPack(1, {1});
    const std::string track = dir.File("t.cdg");
    testing_support::WriteBytes(track, testing_support::Concat(packs));
    const std::string png = dir.File("t.png");
    struct Case {
        std::vector<std::string> args;
        QRgb colour;
        QSize size;
    };
    // --pack counts packs from 1, so 1499 stops just before the white one; 99999, past the end,
    // and no option both render the whole track; --zoom 2 doubles the size and --full renders the
    // whole 300 × 216 screen.
    const Case cases[] = {
        {{"--time", "5"}, qRgb(255, 255, 255), {288, 192}},
        {{"--time", "4.996"}, qRgb(0, 0, 0), {288, 192}},  // 4996 ms is pack 1498
        {{"--pack", "1499"}, qRgb(0, 0, 0), {288, 192}},
        {{"--pack", "99999"}, qRgb(255, 255, 255), {288, 192}},
        {{}, qRgb(255, 255, 255), {288, 192}},
        {{"--zoom", "2"}, qRgb(255, 255, 255), {576, 384}},
        {{"--full", "--pack", "1"}, qRgb(0, 0, 0), {300, 216}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", track, "-o", png};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult result = Gstool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Load(png);
        EXPECT_EQ(image.size(), c.size) << c.args.size();
        EXPECT_EQ(image.pixel(10, 10), c.colour) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST_F(RenderVerb, RefusesAndExplains) {
    const std::string odd = dir.File("odd.cdg");
    testing_support::WriteBytes(odd, Bytes(50, 9));
    const std::string text = dir.File("notes.txt");
    testing_support::WriteBytes(text, Bytes(10, 'a'));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // The first two cases are exit 1 for files, the rest exit 2 for arguments.
    const Case cases[] = {
        {{"render", dir.File("none.cdg")}, 1, "File not found: " + dir.File("none.cdg")},
        {{"render", text}, 1, "Invalid file format: " + text},
        {{"render", odd, "--pack", "1", "--time", "1"}, 2, "not both"},
        {{"render", odd, "--zoom", "9"}, 2, "--zoom"},
        {{"render", odd, "--colour"}, 2, "unknown option --colour"},
        {{"render", odd, "--time", "soon"}, 2, "--time needs a number"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Gstool(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // No case passes -o, so the names checked are the tracks' names with .png.
    for (const char* name : {"odd.png", "none.png", "notes.png"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }
}

}  // namespace

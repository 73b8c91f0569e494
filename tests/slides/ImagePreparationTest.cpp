/*
 * Tests how slide images become screen pictures. PlaceImage works out the scaled size, crop
 * rectangle and position on the 288 × 192 canvas. CreateAllPix reads the slide's image, composes
 * it on the background colour, makes a thumbnail and reduces the result to the slide's 16-entry
 * table. The fixtures write real image files with slide_fixtures::Convert, plus one TGA built byte
 * by byte, and check readable formats, unreadable ones and exact reduction.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "author/slides/ImagePreparation.h"
#include "author/slides/SlideList.h"
#include "platform/imaging/ImageFile.h"
#include "tests/slides/SlideFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using slides::Placement;
using slides::ResizeMode;
using slides::Slide;

TEST(PlaceImage, Geometry) {
    struct Case {
        int width, height;
        ResizeMode mode;
        int align, crop;
        Placement expected;  // scaled size, crop rectangle, place on the canvas
    };
    const ResizeMode Fit = ResizeMode::Fit;
    const ResizeMode Stretch = ResizeMode::Stretch;
    const ResizeMode Crop = ResizeMode::Crop;
    // Alignment numbers a 3 × 3 grid in reading order (1 top-left, 3 top-right, 5 centre, 9
    // bottom-right), and crop picks the part of a larger image the same way. Fit keeps proportions
    // within 288 × 192: 100 × 400 becomes 48 × 192, which align 9 places at x 288 − 48 = 240. Crop
    // keeps the full size and takes 288 × 192 from it; centred on 1000 × 800, that starts at (356,
    // 304).
    const std::vector<Case> cases = {
        {576, 192, Fit, 5, 1, {288, 96, 0, 0, 288, 96, 0, 48}},
        {100, 400, Fit, 9, 1, {48, 192, 0, 0, 48, 192, 240, 0}},
        {600, 400, Fit, 1, 1, {288, 192, 0, 0, 288, 192, 0, 0}},
        {600, 400, Fit, 9, 1, {288, 192, 0, 0, 288, 192, 0, 0}},
        {144, 96, Fit, 5, 1, {288, 192, 0, 0, 288, 192, 0, 0}},
        // 96.5 rounds to 96, the even neighbour.
        {576, 193, Fit, 5, 1, {288, 96, 0, 0, 288, 96, 0, 48}},
        // Never thinner than a pixel.
        {10000, 1, Fit, 5, 1, {288, 1, 0, 0, 288, 1, 0, 96}},
        {100, 400, Stretch, 9, 1, {288, 192, 0, 0, 288, 192, 0, 0}},
        {1000, 800, Crop, 5, 5, {1000, 800, 356, 304, 288, 192, 0, 0}},
        {1000, 800, Crop, 5, 9, {1000, 800, 712, 608, 288, 192, 0, 0}},
        {1000, 800, Crop, 5, 1, {1000, 800, 0, 0, 288, 192, 0, 0}},
        {200, 100, Crop, 5, 5, {200, 100, 0, 0, 200, 100, 44, 46}},
        // 43.5 rounds to 44; 356.5 to 356.
        {201, 100, Crop, 5, 5, {201, 100, 0, 0, 201, 100, 44, 46}},
        {1001, 100, Crop, 3, 5, {1001, 100, 356, 0, 288, 100, 0, 0}},
        {200, 100, Crop, 9, 1, {200, 100, 0, 0, 200, 100, 88, 92}},
    };
    // The one-pixel-high image sits at (192 − 1) / 2 = 95.5, which also goes to the even
    // neighbour, 96.
    for (const Case& c : cases) {
        EXPECT_EQ(slides::PlaceImage(c.width, c.height, c.mode, c.align, c.crop), c.expected)
            << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << " align "
            << c.align << " crop " << c.crop;
    }
}

class ImagePreparation : public ::testing::Test {
protected:
    // A slide of the list with the image and background, its pictures built.
    Slide& SlideWith(const std::string& image, cdg::ColourValue background) {
        // AddSlide returns the index of the new slide. The image path and background must be set
        // before CreateAllPix builds the pictures from them.
        Slide& slide = list[list.AddSlide(true)];
        slide.SetImagePath(image);
        slide.SetNumber(slides::BackgroundField, static_cast<std::int32_t>(background));
        slides::CreateAllPix(slide);
        return slide;
    }

    testing_support::TempDir dir;
    slides::SlideList list;
};

TEST_F(ImagePreparation, ComposesOnTheBackground) {
    const std::string image = dir.File("wide.png");
    ASSERT_TRUE(slide_fixtures::Convert({"-size", "576x192", "xc:#ff0000", image}));
    const Slide& slide = SlideWith(image, cdg::Rgb(0, 0, 255));
    const imaging::RgbaImage& composed = slide.pictures.composed;
    ASSERT_EQ(composed.width, 288);
    ASSERT_EQ(composed.height, 192);
    // 576 × 192 is 3:1, so it fits as 288 × 96 centred at y 48: rows 48 to 143 are red and the
    // rest show the blue background.
    for (const int y : {0, 47, 144, 191}) {
        EXPECT_EQ(composed.At(100, y), (imaging::Rgb{0, 0, 255})) << y;
    }
    for (const int y : {48, 100, 143}) {
        EXPECT_EQ(composed.At(100, y), (imaging::Rgb{255, 0, 0})) << y;
    }
    EXPECT_EQ(slide.pictures.thumbnail.width, slides::ThumbnailWidth);
    EXPECT_EQ(slide.pictures.thumbnail.height, slides::ThumbnailHeight);
}

// A bottom-up TGA (the format's usual order) written byte by byte: red on top, blue
// below.
testing_support::Bytes RedOverBlueTga(int width, int height) {
    // The 18-byte header stays zero except for the image type, the low bytes of width and height
    // (so both must stay under 256) and 24 bits per pixel. A zero descriptor byte means the rows
    // are stored bottom first.
    testing_support::Bytes bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[16] = 24;
    // The last picture row is written first, and each pixel goes as blue, green, red, so {0, 0,
    // 255} is red in the top half.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const bool top = row < height / 2;
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(top ? 0 : 255), 0,
                                       static_cast<std::uint8_t>(top ? 255 : 0)});
        }
    }
    return bytes;
}

// Every format of the image filter, from real files: a red band above a blue one.
TEST_F(ImagePreparation, ReadsEveryFormatOfTheFilter) {
    const std::string source = dir.File("source.png");
    ASSERT_TRUE(slide_fixtures::Convert(
        {"-size", "60x20", "xc:#ff0000", "-size", "60x20", "xc:#0000ff", "-append", source}));
    std::vector<std::string> files;
    for (const char* kind : {"bmp", "gif", "jpg", "pcx", "png", "tif"}) {
        files.push_back(dir.File(std::string("image.") + kind));
        ASSERT_TRUE(slide_fixtures::Convert({source, files.back()})) << kind;
    }
    files.push_back(dir.File("image.pic"));
    // The PICT: prefix names the format for the .pic file.
    ASSERT_TRUE(slide_fixtures::Convert({source, "PICT:" + files.back()}));
    files.push_back(dir.File("image.tga"));
    testing_support::WriteBytes(files.back(), RedOverBlueTga(60, 40));

    // Lossy formats such as JPEG shift colours, so each channel may miss by up to 23.
    const auto near = [](imaging::Rgb a, imaging::Rgb b) {
        return std::abs(a.red - b.red) < 24 && std::abs(a.green - b.green) < 24 &&
               std::abs(a.blue - b.blue) < 24;
    };
    for (const std::string& file : files) {
        const imaging::RgbaImage image = imaging::LoadImageFile(file);
        ASSERT_EQ(image.width, 60) << file;
        ASSERT_EQ(image.height, 40) << file;
        EXPECT_TRUE(near(image.At(30, 5), {255, 0, 0})) << file;
        EXPECT_TRUE(near(image.At(30, 35), {0, 0, 255})) << file;
        // 60 x 40 is 3:2: the image covers the whole canvas.
        const Slide& slide = SlideWith(file, cdg::Rgb(0, 255, 0));
        EXPECT_TRUE(slide.pictures.imageRead) << file;
        // Rows 40 and 150 lie on either side of the band edge at row 96.
        EXPECT_TRUE(near(slide.pictures.composed.At(144, 40), {255, 0, 0})) << file;
        EXPECT_TRUE(near(slide.pictures.composed.At(144, 150), {0, 0, 255})) << file;
    }
}

// Anything that cannot be read shows as the background alone.
TEST_F(ImagePreparation, UnreadableImagesShowAsEmptySlides) {
    // A PNG signature with garbage after it, plain text, a short non-image header, an empty file,
    // a folder and a missing path all fail to load.
    testing_support::WriteBytes(dir.File("noise.png"),
                                testing_support::Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    testing_support::WriteBytes(dir.File("text.jpg"),
                                testing_support::Bytes{'h', 'e', 'l', 'l', 'o'});
    testing_support::WriteBytes(dir.File("script.tif"), testing_support::Bytes{'%', '!', 'P', 'S'});
    testing_support::WriteBytes(dir.File("empty.pic"), testing_support::Bytes{});
    std::filesystem::create_directory(dir.File("folder.png"));
    for (const char* name :
         {"noise.png", "text.jpg", "script.tif", "empty.pic", "folder.png", "missing.bmp"}) {
        const Slide& slide = SlideWith(dir.File(name), cdg::Rgb(10, 200, 30));
        EXPECT_FALSE(slide.pictures.imageRead) << name;
        const imaging::RgbaImage& composed = slide.pictures.composed;
        // Every 17th row and every 13th column is sampled; ASSERT stops at the first wrong pixel.
        for (int y = 0; y < 192; y += 17) {
            for (int x = 0; x < 288; x += 13) {
                ASSERT_EQ(composed.At(x, y), (imaging::Rgb{10, 200, 30})) << name;
            }
        }
    }
}

// The slide's table is used as it is: a picture made of its colours as the screen shows
// them maps back to their indices, dithered or not, and the first of two equal entries
// wins.
TEST_F(ImagePreparation, ReductionUsesTheTableExactly) {
    std::mt19937 random(11);
    slides::Palette palette = slide_fixtures::RandomPalette(random);
    // Entry 9 copies entry 4, and the picture never uses index 9, since the first of two equal
    // entries must win.
    palette[9] = palette[4];
    // A plain PPM: a header with width, height and maximum level, then one pixel per line as three
    // decimal levels.
    std::string ppm = "P3\n288 192\n255\n";
    cdg::IndexedPicture expected;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 288; ++x) {
            int index = static_cast<int>(random() % 16);
            index = index == 9 ? 4 : index;
            expected.At(x, y) = static_cast<std::uint8_t>(index);
            // ShownColour gives the colour the screen shows for a table entry, so each pixel is
            // exactly one entry's visible colour.
            const cdg::ColourValue c =
                slide_fixtures::ShownColour(palette[static_cast<std::size_t>(index)]);
            ppm += std::to_string(cdg::RedOf(c)) + " " + std::to_string(cdg::GreenOf(c)) + " " +
                   std::to_string(cdg::BlueOf(c)) + "\n";
        }
    }
    const std::string image = dir.File("exact.png");
    const std::string text = dir.File("exact.ppm");
    testing_support::WriteBytes(text, std::vector<std::uint8_t>(ppm.begin(), ppm.end()));
    ASSERT_TRUE(slide_fixtures::Convert({text, image}));
    for (const bool dither : {false, true}) {
        Slide& slide = list[list.AddSlide(true)];
        slide.SetPalette(palette);
        slide.SetImagePath(image);
        slide.SetFlag(slides::DitherField, dither);
        slides::CreateAllPix(slide);
        EXPECT_EQ(slide.pictures.table, palette);
        EXPECT_EQ(slide_fixtures::FirstDifference(slide.pictures.reduced, expected), -1)
            << "dither " << dither;
    }

    // Without an image and without dithering the picture is one entry, the nearest to
    // the background.
    Slide& empty = list[list.AddSlide(true)];
    empty.SetPalette(palette);
    // XOR with 0x030201 moves each channel by at most 3, so the background lies next to entry 12
    // without being equal to it.
    empty.SetNumber(slides::BackgroundField, static_cast<std::int32_t>(palette[12] ^ 0x030201));
    empty.SetFlag(slides::DitherField, false);
    slides::CreateAllPix(empty);
    cdg::IndexedPicture uniform;
    uniform.pixels.fill(12);
    EXPECT_EQ(slide_fixtures::FirstDifference(empty.pictures.reduced, uniform), -1);
}

}  // namespace

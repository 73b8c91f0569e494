/*
 * Tests the slide show file format by saving and loading through `slides::SaveShow` and
 * `slides::LoadShow`, and by checking the effect-name and path helpers those use. The round trip
 * compares every field and checks that image paths are stored relative to the show, so they still
 * resolve after the folder moves. Older files with 34 fields, other header cases, effect codes and
 * LF or CR line ends must load. Files without the header, cut short or holding impossible counts
 * must be refused with `cdg::Refused`, and the test checks what the list holds afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "author/slides/EffectNames.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/ShowFile.h"
#include "author/slides/ShowPaths.h"
#include "cdg/BinaryFile.h"
#include "cdg/Refused.h"
#include "tests/slides/SlideFixtures.h"
#include "tests/support/TestFiles.h"

namespace {

using slides::Slide;
using slides::SlideList;

// Writes the text's bytes exactly as given, so tests control every line ending and byte order
// mark.
void WriteText(const std::string& path, const std::string& text) {
    testing_support::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Lines of a slide show file with R slides of F fields, every field "0" except those set.
std::string ShowText(const std::string& header, int slides, int fields,
                     const std::map<std::pair<int, int>, std::string>& set = {}) {
    // Header, slide count and field count come first, then every field of every slide on its own
    // CRLF line; for example ShowText("[Slideshow]", 1, 2) gives
    // "[Slideshow]\r\n1\r\n2\r\n0\r\n0\r\n".
    std::string text =
        header + "\r\n" + std::to_string(slides) + "\r\n" + std::to_string(fields) + "\r\n";
    for (int n = 0; n < slides; ++n) {
        for (int field = 0; field < fields; ++field) {
            const auto found = set.find({n, field});
            // An unset field is "0", except field 23, which is written as an empty line.
            text += (found != set.end() ? found->second : field == 23 ? "" : "0") + "\r\n";
        }
    }
    return text;
}

// Passes only if LoadShow throws `cdg::Refused` with the single message "Not a Valid File:\n" and
// the path. A normal return fails the test, and other exception types propagate out of the test.
void ExpectNotValid(SlideList& list, const std::string& path) {
    try {
        slides::LoadShow(list, path);
        FAIL() << "loaded " << path;
    } catch (const cdg::Refused& refused) {
        EXPECT_EQ(refused.Messages(), std::vector<std::string>{"Not a Valid File:\n" + path});
    }
}

class ShowFile : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

// Saved and loaded again: every field, with the images found beside the show after the
// folder has moved.
TEST_F(ShowFile, RoundTripWithImagesBesideTheShow) {
    const std::filesystem::path folder = dir.Path() / "show";
    std::filesystem::create_directories(folder / "pics");
    // Without ImageMagick's convert the image can't be made, so the test stops here instead of
    // failing later on a missing file.
    ASSERT_TRUE(slide_fixtures::Convert(
        {"-size", "30x20", "xc:#00ff00", (folder / "pics" / "a.png").string()}));

    // The list starts with one opening slide, so after these two additions it holds three slides
    // and the new ones are at 1 and 2.
    SlideList list;
    Slide& slide = list[list.AddSlide(true)];
    slide.SetImagePath((folder / "pics" / "a.png").string());
    slide.SetEffect("Smooth Scroll (Horizontal)");
    slide.SetFlag(slides::ReverseField, true);
    slide.SetNumber(slides::ViewingTimeField, 1234);
    slide.SetNumber(slides::BackgroundField, 16777215);
    slide.SetNumber(slides::ResizeField, 2);
    slide.SetNumber(slides::CropField, 9);
    slide.SetNumber(slides::FadeDurationField, 77);
    Slide& other = list[list.AddSlide(true)];
    other.SetImagePath("/elsewhere/b.jpg");
    other.SetEffect("1002 - not a code here");
    slides::SaveShow(list, folder / "my.shw");

    const auto bytes = testing_support::ReadBytes((folder / "my.shw").string());
    const std::string text(bytes.begin(), bytes.end());
    // The file starts with the header, the slide count 3 and the field count 40.
    EXPECT_TRUE(text.starts_with("[Slideshow]\r\n3\r\n40\r\n"));
    // These lines sit next to each other in the file: the image path stored relative to the show's
    // folder, the effect name, the reverse flag stored as -1 and the viewing time.
    EXPECT_NE(text.find("\r\npics/a.png\r\nSmooth Scroll (Horizontal)\r\n-1\r\n1234\r\n"),
              std::string::npos);
    // A path outside the show's folder is stored absolute.
    EXPECT_NE(text.find("\r\n/elsewhere/b.jpg\r\n"), std::string::npos);

    // Moving the whole folder checks that the relative path is resolved against the show's new
    // location.
    std::filesystem::rename(folder, dir.Path() / "moved");
    const std::filesystem::path moved = dir.Path() / "moved";
    SlideList loaded;
    slides::LoadShow(loaded, moved / "my.shw");
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Current(), 2);
    for (int n = 0; n < 3; ++n) {
        for (int field = 0; field < slides::FieldCount; ++field) {
            // Image path and effect are rewritten on save and load, so they are checked on their
            // own below.
            if (field != slides::ImagePathField && field != slides::EffectField) {
                EXPECT_EQ(loaded[n].Text(field), list[n].Text(field)) << n << " " << field;
            }
        }
    }
    EXPECT_EQ(loaded[1].ImagePath(), (moved / "pics" / "a.png").string());
    EXPECT_TRUE(loaded[1].pictures.imageRead);
    // The 30x20 green image was read and composed, so a point inside the composed picture is pure
    // green.
    EXPECT_EQ(loaded[1].pictures.composed.At(144, 96), (imaging::Rgb{0, 255, 0}));
    EXPECT_EQ(loaded[1].Effect(), "Smooth Scroll (Horizontal)");
    EXPECT_EQ(loaded[2].ImagePath(), "/elsewhere/b.jpg");
    // No file exists at that path, so no image is read, but the path is kept as written.
    EXPECT_FALSE(loaded[2].pictures.imageRead);
    // A number of 1000 or more opens the "n - name" form, whatever follows.
    EXPECT_EQ(loaded[2].Effect(), "not a code here");
}

// Codes 101–106 name the six built-in effects. "n - name" with a number of 1000 or more gives the
// name, and a bare "1002" gives an empty name. Any other text, including the unknown code 107, is
// kept as it is.
TEST(EffectFromFileText, LegacyForms) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"101", "Clear Screen"},
        {"102", "Fade"},
        {"103", "Scroll (Vertical)"},
        {"104", "Scroll (Horizontal)"},
        {"105", "Smooth Scroll (Vertical)"},
        {"106", "Smooth Scroll (Horizontal)"},
        {"1002 - Swirl (Vertical)", "Swirl (Vertical)"},
        {"12345 - Long", "Long"},
        {"1002", ""},
        {"107", "107"},
        {"Top to Bottom", "Top to Bottom"},
        {"", ""},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(slides::EffectFromFileText(text), name) << text;
    }
}

// A path is made relative only when the image lies in the show's own folder. Folder names are
// compared case-sensitively and as whole names, so "/a/bc" is not inside "/a/b". MakeAbsolutePath
// turns backslashes into slashes and joins the path to the show's folder. Empty, rooted, drive and
// UNC paths are returned unchanged.
TEST(ShowPaths, RelativeAndAbsolute) {
    EXPECT_EQ(slides::MakeRelativePath("/a/b/c.png", "/a/b/s.shw"), "c.png");
    EXPECT_EQ(slides::MakeRelativePath("/a/bc/c.png", "/a/b/s.shw"), "/a/bc/c.png");
    EXPECT_EQ(slides::MakeRelativePath("/A/b/c.png", "/a/b/s.shw"), "/A/b/c.png");
    EXPECT_EQ(slides::MakeRelativePath("", "/a/b/s.shw"), "");
    EXPECT_EQ(slides::MakeAbsolutePath("pics\\c.png", "/a/b/s.shw"), "/a/b/pics/c.png");
    for (const char* kept : {"", "/x/c.png", "C:\\pics\\c.png", "\\\\server\\c.png"}) {
        EXPECT_EQ(slides::MakeAbsolutePath(kept, "/a/b/s.shw"), kept);
    }
}

TEST_F(ShowFile, ShortAndOlderFiles) {
    // 34 fields, a header in other cases, codes for effects, LF or CR line ends.
    std::string text =
        ShowText("[slideshow]", 2, 34, {{{0, 16}, "255"}, {{1, 24}, "105"}, {{1, 26}, "42"}});
    WriteText(dir.File("a.shw"), text);
    SlideList list;
    // Field 35 lies past the file's 34 fields; the loaded slides show 0 there instead of anything
    // left from before.
    list[0].SetNumber(35, 99);
    slides::LoadShow(list, dir.File("a.shw"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].Background(), 255u);
    EXPECT_EQ(list[1].Effect(), "Smooth Scroll (Vertical)");
    EXPECT_EQ(list[1].ViewingTime(), 42);
    EXPECT_EQ(list[1].Number(35), 0);
    EXPECT_EQ(list[1].FadeDuration(), 0);  // field 33 is in the file

    for (const char* ending : {"\n", "\r"}) {
        std::string other = ShowText("[SlideShow]", 1, 40, {{{0, 26}, "5"}});
        std::string replaced;
        // Replaces each CRLF pair with the chosen ending, skipping its second byte.
        for (std::size_t i = 0; i < other.size(); ++i) {
            if (other.compare(i, 2, "\r\n") == 0) {
                replaced += ending;
                ++i;
            } else {
                replaced += other[i];
            }
        }
        WriteText(dir.File("b.shw"), replaced);
        slides::LoadShow(list, dir.File("b.shw"));
        EXPECT_EQ(list.Count(), 1);  // R = 1 leaves only slide 0, with the file's values
        EXPECT_EQ(list[0].ViewingTime(), 5);
    }
}

TEST_F(ShowFile, NotValidFiles) {
    SlideList list;
    list.AddSlide(true);
    list.AddSlide(true);

    // Without the header nothing changes.
    for (const std::string& text : {std::string(), std::string("[Slides]\r\n1\r\n40\r\n"),
                                    std::string("\xEF\xBB\xBF[Slideshow]\r\n")}) {
        WriteText(dir.File("bad.shw"), text);
        ExpectNotValid(list, dir.File("bad.shw"));
        EXPECT_EQ(list.Count(), 3);
    }

    // A file that ends before its slide count keeps the slides read whole, not the one it
    // ends inside; counts size nothing. Slide 0 is read over a fresh opening slide: nothing
    // of the show before stays in it.
    const std::string whole = ShowText("[Slideshow]", 3, 40, {{{0, 16}, "255"}, {{1, 26}, "77"}});
    // Drops the last `dropped` bytes, then overwrites the slide count at offset 13, just after
    // "[Slideshow]\r\n", with `slides`.
    const auto cut = [&](int slides, std::size_t dropped) {
        std::string text = whole.substr(0, whole.size() - dropped);
        return text.replace(13, 1, std::to_string(slides));
    };
    // A slide whose fields are all unset is 39 lines of "0\r\n" plus field 23's empty line: 39 × 3
    // + 2 = 119 bytes. Dropping that many from `whole` removes exactly slide 2.
    const std::size_t slideBytes = 39 * 3 + 2;
    const struct {
        const char* name;
        std::string text;
        int count;
        bool firstWhole;  // slide 0 read whole: its background is the file's 255
    } shortFiles[] = {
        {"inside slide 2", cut(3, 20 * 3), 2, true},
        {"after slide 1 of 9", cut(9, slideBytes), 2, true},
        {"inside slide 0", cut(3, 2 * slideBytes + 30 * 3), 1, false},
        {"before slide 0", "[Slideshow]\r\n3\r\n40\r\n", 1, false},
    };
    // Before each case, slide 0 is marked with a palette colour and background and a slide is
    // added, so the checks show what the load replaced.
    for (const auto& c : shortFiles) {
        list[0].SetNumber(slides::PaletteField + 12, 0xABCDEF);
        list[0].SetNumber(slides::BackgroundField, 0x123456);
        list.AddSlide(true);
        WriteText(dir.File("cut.shw"), c.text);
        ExpectNotValid(list, dir.File("cut.shw"));
        ASSERT_EQ(list.Count(), c.count) << c.name;
        // Even when refused, the load leaves the last slide it kept as the current one.
        EXPECT_EQ(list.Current(), list.Last()) << c.name;
        EXPECT_EQ(list[0].Background(), c.firstWhole ? 255u : 0u) << c.name;
        EXPECT_EQ(list[0].PaletteColour(12), c.firstWhole ? 0u : slides::DefaultPalette()[12])
            << c.name;
        if (c.count > 1) {
            EXPECT_EQ(list[1].ViewingTime(), 77) << c.name;
        }
    }

    // A count of two billion must be refused without reading or making that many slides; all six
    // files together must take under 20 seconds.
    const auto start = std::chrono::steady_clock::now();
    // Cases: a huge slide count, 41 fields, a negative field count, a count that isn't a number,
    // no field count, and a single 100000-character line.
    for (const std::string& text :
         {std::string("[Slideshow]\r\n2000000000\r\n40\r\n0\r\n"),
          std::string("[Slideshow]\r\n1\r\n41\r\n"), std::string("[Slideshow]\r\n1\r\n-2\r\n"),
          std::string("[Slideshow]\r\nmany\r\n40\r\n"), std::string("[Slideshow]\r\n1\r\n"),
          "[Slideshow]\r\n1\r\n40\r\n" + std::string(100000, '7')}) {
        list[0].SetNumber(slides::BackgroundField, 0x123456);
        WriteText(dir.File("odd.shw"), text);
        ExpectNotValid(list, dir.File("odd.shw"));
        EXPECT_GE(list.Count(), 1);
        // Slide 0 no longer holds the marked background, so even a refused load replaces it.
        EXPECT_NE(list[0].Background(), 0x123456u) << text.substr(0, 30);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    // A missing file raises `cdg::FileError` instead of the "Not a Valid File" refusal.
    EXPECT_THROW(slides::LoadShow(list, dir.File("missing.shw")), cdg::FileError);
}

}  // namespace

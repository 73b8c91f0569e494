/*
 * Tests `slides::SlideList` and `slides::Slide`: which values a new slide copies from the current
 * one and which it takes from the defaults, how flag and number fields read their text, and how
 * removing and moving slides moves the current index. The list always keeps slide 0, and the tests
 * check that removal and image clearing leave it in place.
 */
#include <gtest/gtest.h>

#include "author/slides/SlideList.h"
#include "tests/support/TestFiles.h"

namespace {

using slides::Slide;
using slides::SlideList;

// A new list holds one slide with the default palette. AddSlide(true) copies the current slide's
// background, border and palette and takes defaults for the other fields.
TEST(SlideList, NewSlidesTakeTheDefaultsAndTheCurrentSlidesColours) {
    SlideList list;
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].PaletteColour(0), cdg::Rgb(15, 15, 15));
    EXPECT_EQ(list[0].PaletteColour(15), cdg::Rgb(255, 255, 255));
    EXPECT_EQ(list[0].PaletteColour(9), cdg::Rgb(255, 15, 15));
    EXPECT_FALSE(list[0].Dither());

    list[0].SetNumber(slides::BackgroundField, 0x123456);
    list[0].SetNumber(slides::BorderField, 7);
    list[0].SetNumber(slides::PaletteField + 3, 0xABCDEF);
    const Slide& slide = list[list.AddSlide(true)];
    EXPECT_EQ(list.Current(), 1);
    EXPECT_EQ(slide.Background(), 0x123456u);
    EXPECT_EQ(slide.BorderIndex(), 7);
    EXPECT_EQ(slide.PaletteColour(3), 0xABCDEFu);
    EXPECT_EQ(slide.BorderColour(), list[0].PaletteColour(7));
    EXPECT_EQ(slide.ViewingTime(), 600);
    EXPECT_EQ(slide.FadeDuration(), 150);
    EXPECT_EQ(slide.Number(slides::DitherField), 1);
    EXPECT_EQ(slide.Resize(), slides::ResizeMode::Fit);
    EXPECT_EQ(slide.AlignPosition(), 5);
    EXPECT_EQ(slide.CropPosition(), 1);
    EXPECT_FALSE(slide.Reverse());
    EXPECT_FALSE(slide.HasImage());
    EXPECT_EQ(slide.Effect(), "Scroll (Vertical)");
    for (const int field : {17, 18, 19, 20, 21, 22, 27, 34, 35, 36, 37, 38, 39}) {
        EXPECT_EQ(slide.Text(field), "0") << field;
    }

    // "Top to Bottom" once the effects folder holds its file, in any case.
    testing_support::TempDir fx;
    // The effects folder file is named in upper case, yet the default effect becomes "Top to
    // Bottom", so names are matched regardless of case.
    testing_support::WriteBytes(fx.File("TOP TO BOTTOM.GSF"), testing_support::Bytes{1, 1});
    SlideList withEffects(fx.Path());
    EXPECT_EQ(withEffects[withEffects.AddSlide(true)].Effect(), "Top to Bottom");

    // A copy takes every field and the pictures.
    list[1].SetImagePath("/pics/a.png");
    list[1].pictures.reduced.At(3, 4) = 9;
    // AddSlide(false) copies every field and the pictures of the current slide.
    const Slide& copy = list[list.AddSlide(false)];
    EXPECT_EQ(copy.ImagePath(), "/pics/a.png");
    EXPECT_EQ(copy.pictures.reduced.At(3, 4), 9);
}

TEST(SlideList, FlagsAndNumbers) {
    Slide slide;
    // Any nonzero number reads as on, negative or not.
    for (const auto& [value, on] :
         std::vector<std::pair<int, bool>>{{1, true}, {-1, true}, {0, false}, {7, true}}) {
        slide.SetNumber(slides::DitherField, value);
        slide.SetNumber(slides::ReverseField, value);
        EXPECT_EQ(slide.Dither(), on) << value;
        EXPECT_EQ(slide.Reverse(), on) << value;
    }
    slide.SetFlag(slides::ReverseField, true);
    // Setting a flag on stores -1, the form written to show files.
    EXPECT_EQ(slide.Number(slides::ReverseField), -1);

    // Leading spaces are skipped and parsing stops at the first non-digit. Empty or non-numeric
    // text gives 0, and values beyond the 32-bit range clamp to its ends.
    const std::vector<std::pair<std::string, std::int32_t>> texts = {
        {"600", 600},  {"-1", -1}, {" 16777215", 16777215},     {"", 0},
        {"12abc", 12}, {"abc", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : texts) {
        EXPECT_EQ(slides::NumericValue(text), value) << text;
    }
    slide.SetText(slides::ComposedField, "7");
    EXPECT_EQ(slide.Number(slides::ComposedField), 0);
    slide.SetNumber(slides::AlignField, 12);
    // Out-of-range align and resize numbers fall back to position 5 and `Fit`.
    EXPECT_EQ(slide.AlignPosition(), 5);
    slide.SetNumber(slides::ResizeField, 9);
    EXPECT_EQ(slide.Resize(), slides::ResizeMode::Fit);
}

TEST(SlideList, RemovingAndMovingSlides) {
    SlideList list;
    // Slide 0 plus slides 1–5, with viewing times 1–5 marking which is which.
    for (int n = 1; n <= 5; ++n) {
        list[list.AddSlide(true)].SetNumber(slides::ViewingTimeField, n);
    }
    // The current slide 2 is removed together with selected slide 4: six slides become four,
    // leaving times 1, 3 and 5 at indices 1–3.
    list.SetCurrent(2);
    list.Select(4, true);
    list.RemoveSelected();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1].ViewingTime(), 1);
    EXPECT_EQ(list[2].ViewingTime(), 3);
    EXPECT_EQ(list[3].ViewingTime(), 5);
    EXPECT_EQ(list.Current(), 3);  // the highest removed, 4, lies past the end

    // Slide 0 stays, whatever is selected.
    list.SelectAll();
    list.RemoveSelected();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Current(), 0);

    // Rebuilds slides 1–3 with viewing times 1–3.
    for (int n = 1; n <= 3; ++n) {
        list[list.AddSlide(true)].SetNumber(slides::ViewingTimeField, n);
    }
    struct Move {
        int current;
        bool up;
        bool moves;
    };
    // Slide 0 never moves, and slide 1 can't move up past it; the last slide, 3, can't move down.
    // When a move happens the current index follows the slide.
    for (const Move& m : std::vector<Move>{{0, true, false},
                                           {1, true, false},
                                           {2, true, true},
                                           {0, false, false},
                                           {3, false, false},
                                           {1, false, true}}) {
        list.SetCurrent(m.current);
        const int before = list[m.current].ViewingTime();
        EXPECT_EQ(m.up ? list.MoveCurrentUp() : list.MoveCurrentDown(), m.moves);
        EXPECT_EQ(list[list.Current()].ViewingTime(), before);
        EXPECT_EQ(list.Current(), m.moves ? m.current + (m.up ? -1 : 1) : m.current);
        if (m.moves) {
            // Moving back restores the order, so every case starts from the same list.
            m.up ? list.MoveCurrentDown() : list.MoveCurrentUp();  // put it back
        }
    }

    // "Image Only" leaves slide 0 alone.
    list[0].SetImagePath("/zero.png");
    list[2].SetImagePath("/two.png");
    list.SelectAll();
    // Clears the images of selected slides, but slide 0 keeps its image.
    list.RemoveSelectedImages();
    EXPECT_EQ(list[0].ImagePath(), "/zero.png");
    EXPECT_FALSE(list[2].HasImage());
}

}  // namespace

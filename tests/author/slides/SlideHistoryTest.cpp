// Every kind of edit of a slide show can be taken back and made again: the slides come back
// with their fields and their pictures, the selection as it was, and a show taken back to
// what its file holds has nothing unsaved.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <functional>

#include "author/slides/EffectNames.h"
#include "tests/author/slides/SlidesFixture.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlRadio.h"

namespace {

using slides_tests::MessageAnswers;
using slides_tests::SlidesTab;

// What a user sees of a show: every field and the reduced picture of each slide, the
// selection and the current slide.
struct ShowState {
    // One entry per slide, holding FieldCount texts each, so a change to any field of any slide
    // makes two states unequal.
    std::vector<std::vector<std::string>> fields;
    // A byte copy of each slide's reduced pixels, so a picture change shows even when no field
    // text changes.
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<bool> selection;
    int current = 0;

    // Takes a snapshot of the list at this moment; later edits to the list do not alter it.
    explicit ShowState(const slides::SlideList& list)
        : selection(list.Selection()), current(list.Current()) {
        for (int n = 0; n < list.Count(); ++n) {
            std::vector<std::string>& slide = fields.emplace_back();
            for (int field = 0; field < slides::FieldCount; ++field) {
                slide.push_back(list[n].Text(field));
            }
            const auto& pixels = list[n].pictures.reduced.pixels;
            pictures.emplace_back(pixels.begin(), pixels.end());
        }
    }
    // Member-wise equality over all four members: two states differ as soon as one field, picture
    // byte, selection flag or the current index differs.
    bool operator==(const ShowState&) const = default;
};

// Each table row is applied to the show as saved in show.shw. The loop below undoes every edit
// before the next one starts, so each row begins from the same four slides with only its own
// selection changed.
TEST(SlideHistory, EveryEditIsTakenBackAndMadeAgain) {
    testing_support::TempDir dir;
    std::vector<QString> images;
    for (const auto& [name, picture] :
         {std::pair{"a.png", "gradient:red-blue"}, std::pair{"b.png", "xc:yellow"},
          std::pair{"c.png", "gradient:green-white"}}) {
        images.push_back(QString::fromStdString(dir.File(name)));
        // The ASSERT inside the loop stops the test at the first image that cannot be made, before
        // any slide refers to it.
        ASSERT_TRUE(slides_tests::Convert({"-size", "120x80", picture, dir.File(name)}));
    }
    SlidesTab tab;
    author::SlidesPanel& panel = *tab.panel;
    const auto& c = panel.Controls();
    // Slides 1 to 3 with images, kept in a file: nothing unsaved.
    tab.shell.fileAnswers = {QString::fromStdString(dir.Path().string()) + QChar(0) + "a.png" +
                             QChar(0) + "b.png" + QChar(0) + "c.png"};
    panel.LoadImages();
    ASSERT_EQ(panel.Slides().Count(), 4);
    // Saving here gives the later undo a file state to return to, which is why IsModified is
    // expected to be false after each undo.
    ASSERT_TRUE(panel.SaveShow(QString::fromStdString(dir.File("show.shw"))));
    QUndoStack& history = panel.EditedDocument()->UndoStack();

    // The default point lands inside plain toggles such as dithered and reverse. Grid controls
    // pass the centre of one cell's HitRect instead.
    const auto click = [](QWidget* widget, QPoint at = {5, 8}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    };
    const struct {
        const char* edit;
        std::vector<int> selected;
        std::function<void()> make;
    } edits[] = {
        {"New", {2}, [&] { panel.NewSlide(); }},
        {"Copy", {2}, [&] { panel.CopySlide(); }},
        {"Del - Slide", {1, 3}, [&] { panel.DeleteSlides(); }},
        {"Del - Image Only", {0, 2, 3}, [&] { panel.DeleteImagesOnly(); }},
        {"Up", {2}, [&] { panel.MoveUp(); }},
        {"Down", {2}, [&] { panel.MoveDown(); }},
        {"Load Image, several",
         {1},
         [&] {
             tab.shell.fileAnswers = {QString::fromStdString(dir.Path().string()) + QChar(0) +
                                      "b.png" + QChar(0) + "a.png"};
             // Two files in one answer, in the reverse of their saved order.
             panel.LoadImages();
         }},
        {"Load Image, one",
         {1, 2},
         [&] {
             tab.shell.fileAnswers = {images[1]};
             // A single path, which goes into the selected slides 1 and 2 rather than making new
             // slides.
             panel.LoadImages();
         }},
        {"Resize", {2, 0}, [&] { click(c.resize, c.resize->HitRect(1).center()); }},
        {"Align", {1, 3}, [&] { click(c.align, c.align->HitRect(9).center()); }},
        {"Crop", {3}, [&] { click(c.crop, c.crop->HitRect(3).center()); }},
        {"Dithered", {1, 2}, [&] { click(c.dithered); }},
        {"Set Border Colour", {0, 1}, [&] { panel.SetBorderColour(12); }},
        {"Set Background Colour", {2}, [&] { panel.SetBackgroundColour(4); }},
        {"Custom Background Colour",
         {1, 3},
         [&] {
             tab.shell.colourAnswer = 0x123456;
             panel.ChooseBackground();
         }},
        {"Optimised Palette - All Slides", {1}, [&] { panel.OptimisePalette(true); }},
        {"Optimised Palette - Selected Slides", {2, 3}, [&] { panel.OptimisePalette(false); }},
        {"Special Effect",
         {2, 3},
         [&] { panel.ApplyEffect(QString::fromLatin1(slides::ClearScreenEffect), true); }},
        {"Reverse", {2}, [&] { click(c.reverse); }},
        // Typed step by step, one step of the history.
        {"Viewing Time",
         {1, 2},
         [&] {
             QList<QLineEdit*> fields = c.ctlFXSeconds->findChildren<QLineEdit*>();
             // findChildren gives no left-to-right order, so the fields are sorted by x to make
             // fields[1] the middle one. That middle field steps the seconds in
             // ControlsChangeTheSelectedSlides.
             std::sort(fields.begin(), fields.end(),
                       [](QLineEdit* a, QLineEdit* b) { return a->x() < b->x(); });
             fields[1]->setFocus();
             QTest::keyClick(fields[1], Qt::Key_Up);
             // Two Up presses must still count as one history step, as the steps + 1 check below
             // requires.
             QTest::keyClick(fields[1], Qt::Key_Up);
         }},
        {"<< Image",
         {0, 3},
         [&] {
             // All sixteen colours are zero except index 1.
             author::Colours16 colours{};
             colours[1] = cdg::Rgb(255, 0, 0);
             panel.ApplyPalette(colours);
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        // The selection is set before the snapshot, so undo must also give back exactly this
        // selection and current slide.
        panel.SelectSlides(e.selected);
        const ShowState before(panel.Slides());
        const int steps = history.index();
        {
            // Answers any message box the edit raises. The block ends it before the checks run.
            MessageAnswers ok;
            e.make();
        }
        const ShowState after(panel.Slides());
        // Guards against an edit that changes nothing, which would make the undo and redo checks
        // pass trivially.
        ASSERT_NE(after, before);
        EXPECT_EQ(history.index(), steps + 1);
        EXPECT_TRUE(panel.EditedDocument()->IsModified());
        history.undo();
        EXPECT_TRUE(ShowState(panel.Slides()) == before);
        // The table view must follow the list's length after undo, for example when a New or Copy
        // is taken back.
        EXPECT_EQ(panel.Controls().vs->model()->rowCount(), panel.Slides().Count());
        EXPECT_FALSE(panel.EditedDocument()->IsModified());
        history.redo();
        EXPECT_TRUE(ShowState(panel.Slides()) == after);
        history.undo();  // the next edit starts from the show in its file
    }
}

}  // namespace

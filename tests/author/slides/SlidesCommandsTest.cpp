// The Slides tab's commands change exactly the slides they name: the selected ones from slide
// 0 or from slide 1, and never slide 0 where it must stay the opening screen.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "author/app/slides/SlidePreview.h"
#include "author/app/slides/frmFXSelect.h"
#include "author/slides/EffectNames.h"
#include "author/slides/ShowFile.h"
#include "tests/author/slides/SlidesFixture.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"
#include "widgets/controls/ctlFrame.h"
#include "widgets/controls/ctlRadio.h"

namespace {

using slides_tests::MenuAnswer;
using slides_tests::MessageAnswers;
using slides_tests::SlidesTab;

class SlidesCommands : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            images.push_back(QString::fromStdString(dir.File(name)));
        }
        ASSERT_TRUE(slides_tests::Convert(
            {"-size", "120x80", "gradient:red-blue", images[0].toStdString()}));
        ASSERT_TRUE(
            slides_tests::Convert({"-size", "64x64", "xc:yellow", images[1].toStdString()}));
        ASSERT_TRUE(slides_tests::Convert(
            {"-size", "300x200", "gradient:green-white", images[2].toStdString()}));
    }

    const slides::SlideList& List() const { return tab.panel->Slides(); }
    std::vector<std::string> Images() const {
        std::vector<std::string> paths;
        for (int n = 0; n < List().Count(); ++n) {
            paths.push_back(List()[n].ImagePath());
        }
        return paths;
    }
    // The starting slide 1 with an image, slides 2 and 3 added after it with theirs; slide 1
    // is current.
    void FourSlides() {
        tab.panel->SelectSlides({1});
        tab.shell.fileAnswers = {images[2]};
        tab.panel->LoadImages();
        tab.shell.fileAnswers = {QString::fromStdString(dir.Path().string()) + QChar(0) + "a.png" +
                                 QChar(0) + "b.png"};
        tab.panel->LoadImages();
        tab.panel->SelectSlides({1});
        ASSERT_EQ(List().Count(), 4);
    }

    testing_support::TempDir dir;
    QStringList images;
    SlidesTab tab;
};

TEST_F(SlidesCommands, StartsWithTheOpeningScreenAndOneEmptySlide) {
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().Current(), 1);
    EXPECT_FALSE(List()[0].Dither());
    EXPECT_TRUE(List()[1].Dither());
    EXPECT_EQ(List()[1].PaletteColours(), slides::DefaultPalette());
    const auto& c = tab.panel->Controls();
    EXPECT_EQ(c.vs->model()->rowCount(), 2);
    EXPECT_FALSE(c.up->isEnabled());
    EXPECT_FALSE(c.down->isEnabled());
    EXPECT_TRUE(c.effectFrame->isVisible());
    EXPECT_FALSE(c.alignFrame->isVisible());  // no image yet
    tab.panel->SelectSlides({0});
    EXPECT_FALSE(c.effectFrame->isVisible());
    EXPECT_FALSE(c.dithered->isEnabled());
    EXPECT_FALSE(c.delSlide->isEnabled());
}

// Two black slides on black borders are two slides in the list: each thumbnail has a frame,
// and a line of the list's colour lies between the rows.
TEST_F(SlidesCommands, ABlackSlideShowsInTheList) {
    ASSERT_EQ(List()[0].BorderColour(), List()[1].BorderColour());
    QTableView& view = *tab.panel->Controls().vs;
    const QImage shown = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(view.model()->index(0, 0));
    const QColor black = shown.pixelColor(cell.left() + 2, cell.top() + 2);
    EXPECT_EQ(black, QColor(Qt::black));
    const QPoint frame(cell.left() + (cell.width() - slides::ThumbnailWidth) / 2 - 1,
                       cell.top() + 20);
    EXPECT_NE(shown.pixelColor(frame), black);
    EXPECT_EQ(shown.pixelColor(cell.center().x(), cell.bottom()),
              view.palette().color(QPalette::Base));
}

// Several files make new slides at the end in the dialog's order, the first into a new
// show's empty slide 1; one file goes into the selected slides from 1, never into slide 0
// and never where the screen is cleared.
TEST_F(SlidesCommands, LoadImage) {
    const QString folder = QString::fromStdString(dir.Path().string());
    tab.shell.Settings().picFile = QStringLiteral("/kept/as/read.png");
    tab.shell.fileAnswers = {folder + QChar(0) + "b.png" + QChar(0) + "c.png" + QChar(0) + "a.png"};
    tab.panel->LoadImages();
    EXPECT_EQ(tab.shell.asked.back().mode, "OPENPIC");
    EXPECT_EQ(tab.shell.asked.back().title, "Select an Image File");
    EXPECT_EQ(tab.shell.asked.back().startName, "");  // slide 1 has no image
    EXPECT_EQ(Images(),
              (std::vector<std::string>{"", images[1].toStdString(), images[2].toStdString(),
                                        images[0].toStdString()}));
    EXPECT_EQ(List().Current(), 3);
    EXPECT_EQ(tab.panel->Controls().vs->model()->rowCount(), 4);
    EXPECT_TRUE(List()[1].pictures.imageRead);
    EXPECT_TRUE(List()[3].pictures.imageRead);
    // The current slide's image is proposed next; picFile is carried over unchanged.
    tab.shell.fileAnswers = {};
    tab.panel->LoadImages();
    EXPECT_EQ(tab.shell.asked.back().startName, images[0]);
    EXPECT_EQ(tab.shell.Settings().picFile, "/kept/as/read.png");

    const struct {
        std::vector<int> selected;
        std::vector<std::string> images;
        QString message;
    } cases[] = {
        {{0},
         {"", images[1].toStdString(), "", images[0].toStdString()},
         "First image must be a clear screen"},
        // Slide 2 clears the screen: it keeps no image, slide 0 takes none.
        {{0, 1, 2},
         {"", images[2].toStdString(), "", images[0].toStdString()},
         "You cannot add an image where the special effect is 'Clear Screen'.\nAt least one "
         "image was not changed."},
        {{3}, {"", images[2].toStdString(), "", images[2].toStdString()}, ""},
    };
    tab.panel->SelectSlides({2});
    tab.panel->ApplyEffect(QString::fromLatin1(slides::ClearScreenEffect), false);
    EXPECT_FALSE(List()[2].HasImage());
    EXPECT_FALSE(List()[2].Dither());
    for (const auto& c : cases) {
        tab.panel->SelectSlides(c.selected);
        tab.shell.fileAnswers = {images[2]};
        MessageAnswers answers;
        tab.panel->LoadImages();
        EXPECT_EQ(Images(), c.images) << c.message.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.messages.empty());
        } else {
            ASSERT_EQ(answers.messages.size(), 1u);
            EXPECT_EQ(answers.messages[0].text, c.message);
            EXPECT_EQ(answers.messages[0].icon, QMessageBox::Warning);
        }
    }

    // Beyond a new show's first slide, every file makes a slide of its own.
    tab.shell.fileAnswers = {folder + QChar(0) + "a.png" + QChar(0) + "b.png"};
    tab.panel->LoadImages();
    EXPECT_EQ(Images(),
              (std::vector<std::string>{"", images[2].toStdString(), "", images[2].toStdString(),
                                        images[0].toStdString(), images[1].toStdString()}));
}

TEST_F(SlidesCommands, UpAndDownMoveTheCurrentSlideWithinTheLimits) {
    FourSlides();
    const std::vector<std::string> before = Images();
    const struct {
        int current;
        bool up;
        bool moves;
    } cases[] = {{0, true, false},  {1, true, false}, {0, false, false},
                 {3, false, false}, {2, true, true},  {1, false, true}};
    for (const auto& c : cases) {
        tab.panel->SelectSlides({c.current});
        const std::vector<std::string> was = Images();
        if (c.up) {
            tab.panel->MoveUp();
        } else {
            tab.panel->MoveDown();
        }
        std::vector<std::string> expected = was;
        if (c.moves) {
            const int other = c.current + (c.up ? -1 : 1);
            std::swap(expected[static_cast<std::size_t>(c.current)],
                      expected[static_cast<std::size_t>(other)]);
            EXPECT_EQ(List().Current(), other);
        } else {
            EXPECT_EQ(List().Current(), c.current);
        }
        EXPECT_EQ(Images(), expected) << c.current << (c.up ? " up" : " down");
    }
    EXPECT_EQ(Images(), before);  // the two moves undid each other
}

TEST_F(SlidesCommands, DelRemovesSlidesOrImagesOfTheSelectionFromSlideOne) {
    FourSlides();
    // "Image Only" through the menu of "Del" (its second row): slide 0 keeps what it has.
    {
        std::ofstream show(dir.File("zero.shw"), std::ios::binary);
        show << "[Slideshow]\r\n2\r\n24\r\n";
        for (int slide = 0; slide < 2; ++slide) {
            for (int field = 0; field < 24; ++field) {
                show << (field == slides::ImagePathField ? "a.png" : "0") << "\r\n";
            }
        }
    }
    tab.panel->LoadShow(QString::fromStdString(dir.File("zero.shw")));
    ASSERT_EQ(Images(),
              (std::vector<std::string>{images[0].toStdString(), images[0].toStdString()}));
    tab.panel->SelectSlides({0, 1});
    {
        MenuAnswer imageOnly(2);
        tab.panel->Controls().delSlide->Click();
        EXPECT_EQ(imageOnly.shown, 1);
    }
    EXPECT_EQ(Images(), (std::vector<std::string>{images[0].toStdString(), ""}));

    // "Slide": the highest selected becomes current, or the new last slide.
    for (int i = 0; i < 4; ++i) {
        tab.panel->NewSlide();
    }
    ASSERT_EQ(List().Count(), 6);
    tab.panel->SelectSlides({0, 2, 4});
    tab.panel->DeleteSlides();
    EXPECT_EQ(List().Count(), 4);
    EXPECT_EQ(List().Current(), 3);
    EXPECT_EQ(List()[0].ImagePath(), images[0].toStdString());
}

// Values go into the selected slides from 0 or from 1 as each control says; showing another
// slide loads the controls without writing anything into the slides.
TEST_F(SlidesCommands, ControlsChangeTheSelectedSlides) {
    FourSlides();
    auto& c = tab.panel->Controls();
    tab.panel->SelectSlides({1, 0, 2});
    ASSERT_TRUE(c.ctlFXSeconds->isVisible());
    // The user steps the seconds up by one: slides 1 and 2 change, slide 0 does not.
    const QList<QLineEdit*> fields = c.ctlFXSeconds->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 3);
    fields[1]->setFocus();
    QTest::keyClick(fields[1], Qt::Key_Up);
    EXPECT_EQ(List()[0].ViewingTime(), 600);
    EXPECT_EQ(List()[1].ViewingTime(), 900);
    EXPECT_EQ(List()[2].ViewingTime(), 900);
    EXPECT_EQ(List()[3].ViewingTime(), 600);

    // Align 9 for 0, 1 and 2, dithering off for 1 and 2.
    QTest::mouseClick(c.align, Qt::LeftButton, {}, c.align->HitRect(9).center());
    EXPECT_EQ(List()[0].AlignPosition(), 9);
    EXPECT_EQ(List()[2].AlignPosition(), 9);
    EXPECT_EQ(List()[3].AlignPosition(), 5);
    QTest::mouseClick(c.dithered, Qt::LeftButton);
    EXPECT_FALSE(List()[1].Dither());
    EXPECT_FALSE(List()[2].Dither());
    EXPECT_TRUE(List()[3].Dither());

    // Showing slide 3 among the selection loads its values and writes none of them.
    tab.panel->SelectSlides({3, 1, 2});
    EXPECT_EQ(c.align->Selected(), 5);
    EXPECT_TRUE(c.dithered->Value());
    EXPECT_EQ(timeedit::GetVal(c.ctlFXSeconds), 600);
    EXPECT_EQ(List()[1].AlignPosition(), 9);
    EXPECT_FALSE(List()[2].Dither());
    EXPECT_EQ(List()[2].ViewingTime(), 900);
}

// A swatch or a pixel of the preview opens the Colours menu on that palette index.
TEST_F(SlidesCommands, ColoursMenuSetsTheBorderAndBackground) {
    FourSlides();
    auto& c = tab.panel->Controls();
    tab.panel->SelectSlides({1, 0});
    {
        MenuAnswer setBorder(1);
        QTest::mouseClick(c.swatches[12], Qt::LeftButton);
    }
    EXPECT_EQ(List()[0].BorderIndex(), 12);
    EXPECT_EQ(List()[1].BorderIndex(), 12);
    EXPECT_EQ(List()[2].BorderIndex(), 0);

    // The pixel at the left edge of slide 1's picture, in its palette.
    const int index = c.preview->IndexAt(QPoint(author::SlidePreview::Border, 100));
    ASSERT_GE(index, 0);
    {
        MenuAnswer setBackground(2);
        QTest::mouseClick(c.preview, Qt::LeftButton, {}, QPoint(author::SlidePreview::Border, 100));
    }
    const auto colour = static_cast<std::int32_t>(List()[1].PaletteColour(index));
    EXPECT_EQ(List()[0].Number(slides::BackgroundField), colour);
    EXPECT_EQ(List()[1].Number(slides::BackgroundField), colour);
    EXPECT_EQ(List()[2].Number(slides::BackgroundField), 0);

    tab.shell.colourAnswer = 0x123456;
    tab.panel->SelectSlides({3});
    tab.panel->ChooseBackground();
    EXPECT_EQ(List()[3].Background(), 0x123456u);
    EXPECT_EQ(List()[2].Number(slides::BackgroundField), 0);

    tab.panel->EditPalette();
    ASSERT_TRUE(tab.shell.editedPalette.has_value());
    EXPECT_EQ(*tab.shell.editedPalette, List()[3].PaletteColours());
}

TEST_F(SlidesCommands, PalettesFromTheTracksTabAndOptimisedOnes) {
    FourSlides();
    tab.panel->SelectSlides({2, 3});
    author::Colours16 colours{};
    colours[1] = cdg::Rgb(255, 0, 0);
    tab.panel->ApplyPalette(colours);
    EXPECT_EQ(List()[2].PaletteColour(0), cdg::Rgb(15, 15, 15));  // low bits kept set
    EXPECT_EQ(List()[3].PaletteColour(1), cdg::Rgb(255, 15, 15));
    EXPECT_EQ(List()[1].PaletteColours(), slides::DefaultPalette());

    tab.panel->SelectSlides({1, 2, 3});
    {
        MenuAnswer selected(1);
        tab.panel->Controls().optimise->Click();
    }
    EXPECT_EQ(List()[1].PaletteColours(), List()[3].PaletteColours());
    EXPECT_EQ(List()[0].PaletteColours(), slides::DefaultPalette());
    EXPECT_NE(List()[1].PaletteColours(), slides::DefaultPalette());
}

// The chooser opens on the current slide's effect; its choice goes into the selected
// slides from 0.
TEST_F(SlidesCommands, ChosenEffectGoesIntoTheSelectedSlides) {
    FourSlides();
    tab.panel->SelectSlides({2, 0, 3});
    QString opened;
    slides_tests::WindowAnswer<author::frmFXSelect> answer([&](author::frmFXSelect& chooser) {
        opened = chooser.Names().value(chooser.SelectedRow());
        chooser.SelectRow(chooser.Names().indexOf("Box In"));
        QTest::mouseClick(chooser.ReverseBox(), Qt::LeftButton);
        chooser.OkButton()->Click();
    });
    tab.panel->Controls().effect->Click();
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(opened, QString::fromLatin1(slides::TopToBottomEffect));
    for (const int n : {0, 2, 3}) {
        EXPECT_EQ(List()[n].Effect(), "Box In") << n;
        EXPECT_TRUE(List()[n].Reverse()) << n;
    }
    EXPECT_EQ(List()[1].Effect(), slides::TopToBottomEffect);
    EXPECT_EQ(tab.panel->Controls().effect->Caption(), "Box In");
}

TEST_F(SlidesCommands, NewShowAsksAndLeavesOnlySlideZero) {
    FourSlides();
    // A show kept in its file (unsaved work is asked about instead, as Load and Exit do).
    ASSERT_TRUE(tab.panel->SaveShow(QString::fromStdString(dir.File("four.shw"))));
    {
        MessageAnswers cancel(QMessageBox::Cancel);
        tab.panel->NewShow();
        ASSERT_EQ(cancel.messages.size(), 1u);
        EXPECT_EQ(cancel.messages[0].title, "New Show");
        EXPECT_EQ(cancel.messages[0].text,
                  "This action will remove all existing slides. Do you wish to continue?");
    }
    EXPECT_EQ(List().Count(), 4);
    MessageAnswers ok;
    tab.panel->NewShow();
    EXPECT_EQ(List().Count(), 1);
    EXPECT_EQ(List().Current(), 0);
    EXPECT_EQ(tab.panel->Controls().vs->model()->rowCount(), 1);
}

}  // namespace

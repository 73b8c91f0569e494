// "Special Effect": what the chooser lists, which row it opens on, where "Reverse" shows,
// the preview of block effects, and the ways to accept or cancel.

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "author/app/slides/BlockPreview.h"
#include "author/app/slides/frmFXSelect.h"
#include "author/slides/BlockOrder.h"
#include "tests/author/slides/SlidesFixture.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"

namespace {

using author::frmFXSelect;

QImage Plain(Qt::GlobalColor colour) {
    QImage image(288, 192, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class EffectChooser : public ::testing::Test {
protected:
    void SetUp() override {
        // Effect files in mixed case, one named like the built-in "Top to Bottom", and a
        // file that is not an effect.
        for (const char* name : {"zeta.gsf", "Alpha.GSF", "top to bottom.gsf", "beta.gsf"}) {
            const slides::BlockOrder order = slides::DefaultBlockOrder();
            testing_support::Bytes bytes;
            for (const slides::Block block : order) {
                bytes.push_back(block.column);
                bytes.push_back(block.row);
            }
            testing_support::WriteBytes(dir.File(name), bytes);
        }
        testing_support::WriteBytes(dir.File("notes.txt"), testing_support::Bytes(3, 'x'));
    }

    std::unique_ptr<frmFXSelect> Open(const QString& effect, bool reverse = false) {
        auto chooser = std::make_unique<frmFXSelect>(nullptr, dir.Path(), effect, reverse,
                                                     Plain(Qt::black), Plain(Qt::white));
        chooser->show();
        slides_tests::Wait(20);
        return chooser;
    }

    testing_support::TempDir dir;
};

TEST_F(EffectChooser, ListsTheBuiltInEffectsThenTheFilesAlphabetically) {
    const auto chooser = Open(QStringLiteral("Fade"));
    EXPECT_EQ(chooser->windowTitle(), "Special Effect");
    EXPECT_EQ(chooser->Names(),
              QStringList({"Clear Screen", "Fade", "Scroll (Vertical)", "Scroll (Horizontal)",
                           "Smooth Scroll (Vertical)", "Smooth Scroll (Horizontal)",
                           "Top to Bottom", "Alpha", "beta", "zeta"}));
}

TEST_F(EffectChooser, OpensOnTheSlidesEffectWithReverseFromRowTwo) {
    const struct {
        QString effect;
        int row;
        bool reverseShown;
        bool previews;
    } cases[] = {
        {"smooth scroll (VERTICAL)", 4, true, false},
        {"Clear Screen", 0, false, false},
        {"FADE", 1, false, false},
        {"Scroll (Vertical)", 2, true, false},
        {"BETA", 8, true, true},
        {"no such effect", 0, false, false},
    };
    for (const auto& c : cases) {
        const auto chooser = Open(c.effect, true);
        EXPECT_EQ(chooser->SelectedRow(), c.row) << c.effect.toStdString();
        EXPECT_EQ(chooser->ReverseBox()->isVisible(), c.reverseShown) << c.effect.toStdString();
        EXPECT_TRUE(chooser->ReverseBox()->Value());
        EXPECT_EQ(chooser->Preview()->Running(), c.previews) << c.effect.toStdString();
    }
}

// 2 ms a block: never ahead of the clock, done in about a second and a half; any change
// stops it, and at rest the slide's own picture shows.
TEST_F(EffectChooser, PreviewDrawsABlockEvery2Milliseconds) {
    const auto chooser = Open(QStringLiteral("Clear Screen"));
    EXPECT_FALSE(chooser->Preview()->Running());
    QElapsedTimer clock;
    clock.start();  // before the preview's own clock starts
    chooser->SelectRow(7);  // Alpha
    ASSERT_TRUE(chooser->Preview()->Running());
    slides_tests::Wait(300);
    const int shown = chooser->Preview()->BlocksShown();
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, clock.elapsed() / 2 + 1);
    // In the middle: the top rows are the slide's white, the bottom still the black before.
    EXPECT_EQ(chooser->Preview()->Canvas().pixel(0, 0), QColor(Qt::white).rgb());
    EXPECT_EQ(chooser->Preview()->Canvas().pixel(287, 191), QColor(Qt::black).rgb());

    QTest::mouseClick(chooser->ReverseBox(), Qt::LeftButton);  // restarts it from the end
    ASSERT_TRUE(chooser->Preview()->Running());
    slides_tests::Wait(50);
    EXPECT_EQ(chooser->Preview()->Canvas().pixel(287, 191), QColor(Qt::white).rgb());
    EXPECT_EQ(chooser->Preview()->Canvas().pixel(0, 0), QColor(Qt::black).rgb());

    chooser->SelectRow(1);  // Fade: nothing to preview
    EXPECT_FALSE(chooser->Preview()->Running());
    EXPECT_EQ(chooser->Preview()->Canvas().pixel(0, 0), QColor(Qt::white).rgb());

    chooser->SelectRow(6);
    slides_tests::Wait(2500);
    EXPECT_FALSE(chooser->Preview()->Running());
    EXPECT_EQ(chooser->Preview()->BlocksShown(), 768);
}

TEST_F(EffectChooser, AcceptsWithOkEnterOrDoubleClickAndCancelsWithEsc) {
    const struct {
        const char* how;
        std::function<void(frmFXSelect&)> act;
        bool chosen;
    } cases[] = {
        {"OK", [](frmFXSelect& c) { c.OkButton()->Click(); }, true},
        {"Enter", [](frmFXSelect& c) { QTest::keyClick(c.EffectList(), Qt::Key_Return); }, true},
        {"double click",
         [](frmFXSelect& c) {
             const QRect row = c.EffectList()->visualRect(c.EffectList()->currentIndex());
             // A click, then the second press that makes it a double click.
             QTest::mouseClick(c.EffectList()->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(c.EffectList()->viewport(), Qt::LeftButton, {}, row.center());
         },
         true},
        {"Cancel", [](frmFXSelect& c) { c.CancelButton()->Click(); }, false},
        {"Esc", [](frmFXSelect& c) { QTest::keyClick(c.EffectList(), Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        frmFXSelect chooser(nullptr, dir.Path(), QStringLiteral("Fade"), false, Plain(Qt::black),
                            Plain(Qt::white));
        slides_tests::WindowAnswer<frmFXSelect> answer([&](frmFXSelect& open) {
            open.SelectRow(9);  // zeta
            QTest::mouseClick(open.ReverseBox(), Qt::LeftButton);
            c.act(open);
        });
        chooser.exec();
        EXPECT_TRUE(answer.done) << c.how;
        EXPECT_EQ(chooser.Chosen(), c.chosen) << c.how;
        EXPECT_FALSE(chooser.Preview()->Running()) << c.how;
        if (c.chosen) {
            EXPECT_EQ(chooser.ChosenName(), "zeta") << c.how;
            EXPECT_TRUE(chooser.ChosenReverse()) << c.how;
        }
    }
}

}  // namespace

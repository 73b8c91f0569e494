// The block effects that come with the programs: in the effects folder beside them, each a
// file of 1536 bytes that draws every one of the 768 tiles exactly once, and found there by
// gstool as by the chooser.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "author/slides/BlockOrder.h"
#include "author/slides/ShowFile.h"
#include "tests/author/slides/SlidesFixture.h"
#include "tests/gstool/GstoolRun.h"
#include "widgets/controls/ctlBtn.h"
#include "widgets/controls/ctlCheck.h"

namespace {

TEST(EffectLibrary, EveryFileDrawsEachTileOnce) {
    const std::filesystem::path folder = slides_tests::EffectsFolder().toStdString();
    std::set<std::string> names;
    std::set<testing_support::Bytes> orders;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".gsf") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        names.insert(name);
        const testing_support::Bytes bytes = testing_support::ReadBytes(entry.path().string());
        ASSERT_EQ(bytes.size(), 1536u) << name;
        std::set<std::pair<int, int>> tiles;
        for (std::size_t k = 0; k < 768; ++k) {
            const int column = bytes[2 * k];
            const int row = bytes[2 * k + 1];
            EXPECT_TRUE(column >= 1 && column <= 48 && row >= 1 && row <= 16) << name << " " << k;
            tiles.insert({column, row});
        }
        EXPECT_EQ(tiles.size(), 768u) << name;
        orders.insert(bytes);
        // No two effects draw in the same order; only "Top to Bottom" in the plain row order.
        EXPECT_EQ(slides::ReadBlockOrder(folder, name) == slides::DefaultBlockOrder(),
                  name == "Top to Bottom")
            << name;
    }
    EXPECT_TRUE(names.contains("Top to Bottom"));
    EXPECT_GE(names.size(), 12u);
    EXPECT_EQ(orders.size(), names.size());

    // gstool finds them beside itself.
    const testing_support::ProcessResult listed = testing_support::Gstool({"show", "effects"});
    ASSERT_EQ(listed.exitCode, 0);
    for (const std::string& name : names) {
        EXPECT_NE(listed.out.find("\n" + name + "\n"), std::string::npos) << name;
    }
    // Listed once, among the built-in effects.
    EXPECT_EQ(listed.out.find("Top to Bottom"), listed.out.rfind("Top to Bottom"));
}

// Its file is there, so a new slide starts with "Top to Bottom", in the window as in
// gstool's new shows.
TEST(EffectLibrary, NewSlidesStartTopToBottom) {
    slides_tests::SlidesTab tab;
    tab.panel->NewSlide();
    const slides::SlideList& list = tab.panel->Slides();
    for (const int n : {1, list.Last()}) {
        EXPECT_EQ(list[n].Effect(), "Top to Bottom") << n;
    }
    EXPECT_EQ(tab.panel->Controls().effect->Caption(), "Top to Bottom");
    EXPECT_TRUE(tab.panel->Controls().reverse->isVisible());

    testing_support::TempDir dir;
    ASSERT_TRUE(slides_tests::Convert({"-size", "40x30", "xc:orange", dir.File("a.png")}));
    const testing_support::ProcessResult made =
        testing_support::Gstool({"show", "new", dir.File("a.png"), "-o", dir.File("a.shw")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    slides::SlideList loaded;
    slides::LoadShow(loaded, dir.File("a.shw"));
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded[1].Effect(), "Top to Bottom");
}

}  // namespace

// gstool play: the demo track through the real transport and audio engine on the dummy
// device. Every frame it writes must equal gstool render of the same pack.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <regex>

#include "tests/gstool/GstoolRun.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::Gstool;
using testing_support::ProcessResult;

QImage Load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
}

TEST(PlayVerb, FramesMatchRenderAndJumpsLandWhereAsked) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    const std::string demo = std::string(GS_DEMO_DIR) + "/demo.bin";
    const ProcessResult result =
        Gstool({"play", demo, "--seconds", "4.5", "--frames", dir.File("frames"), "--jump", "12000",
                "--jump", "-2000", "--speed", "10"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const std::regex frameLine(R"(  (frame-\d+\.png) shows pack (\d+))");
    int frames = 0;
    for (std::sregex_iterator it(result.out.begin(), result.out.end(), frameLine), end; it != end;
         ++it) {
        const std::string name = (*it)[1];
        const std::string pack = (*it)[2];
        const std::string rendered = dir.File("render-" + pack + ".png");
        ASSERT_EQ(Gstool({"render", demo, "--pack", pack, "-o", rendered}).exitCode, 0);
        EXPECT_EQ(Load(dir.File("frames/" + name)), Load(rendered)) << name << " at pack " << pack;
        ++frames;
    }
    EXPECT_GE(frames, 4);
    // The jump lands at 12 s; by the time it is printed (after the screen was rebuilt, slow
    // on a busy machine) the sound may have played on a little.
    std::smatch landed;
    ASSERT_TRUE(
        std::regex_search(result.out, landed, std::regex(R"(jump 12000 -> 00:12\.(\d\d\d))")))
        << result.out;
    EXPECT_LT(std::stoi(landed[1]), 60) << result.out;
    EXPECT_NE(result.out.find("  Speed: +10%"), std::string::npos) << result.out;
    // A second after the first jump the position has moved on by about a second and a tenth.
    const std::regex positionLine(R"((\d\d):(\d\d)\.(\d\d\d)  PLAYING  pack (\d+))");
    std::vector<int> positions;
    for (std::sregex_iterator it(result.out.begin(), result.out.end(), positionLine), end;
         it != end; ++it) {
        positions.push_back(std::stoi((*it)[1]) * 60000 + std::stoi((*it)[2]) * 1000 +
                            std::stoi((*it)[3]));
    }
    ASSERT_GE(positions.size(), 3u);
    EXPECT_NEAR(positions[1], 12000 + 1100, 150);
}

TEST(PlayVerb, RefusesWhatThePlayerWould) {
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.File("notes.txt"), testing_support::Bytes{1, 2, 3});
    const ProcessResult missing = Gstool({"play", dir.File("none.cdg")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "File not found: " + dir.File("none.cdg") + "\n");
    const ProcessResult text = Gstool({"play", dir.File("notes.txt")});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err, "Invalid file format: " + dir.File("notes.txt") + "\n");
    const ProcessResult usage = Gstool({"play", dir.File("notes.txt"), "--jump", "soon"});
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace

// The Lyrics tab's project file: everything it keeps reads back exactly, a sound beside the
// project moves with it, and what the reader cannot take it names by line.

#include <gtest/gtest.h>

#include <fstream>

#include "author/lyrics/LyricsProject.h"
#include "author/lyrics/Readers.h"
#include "cdg/Refused.h"
#include "tests/lyrics/LyricsDescribe.h"
#include "tests/support/TestFiles.h"

namespace {

using lyrics::LyricsProject;

LyricsProject Styled() {
    LyricsProject project;
    project.sound = "/music/a song.mp3";
    project.song = lyrics::ReadPlainText("Un/timed words\n\nP2: still to tap\n").song;
    project.song.titleScreen = {"Title = with signs", "Artist", ""};
    project.song.lines[0].syllables[0].start = 17;  // a syllable tapped mid-line
    project.song.lines[0].syllables[0].end = 17;
    lyrics::LyricsStyle& style = project.style;
    style.font = "DejaVu Serif:bold";
    style.size = 32;
    style.outline = 2;
    style.lines = 3;
    style.alignment = lyrics::Alignment::Left;
    style.background = cdg::Rgb(1, 2, 3);
    style.unsung = cdg::Rgb(0xAB, 0xCD, 0xEF);
    style.sung = cdg::Rgb(0x10, 0x20, 0x30);
    style.outlineColour = cdg::Rgb(0xFF, 0, 0);
    style.sung2 = cdg::Rgb(0, 0xFF, 0);
    style.sung3 = cdg::Rgb(0, 0, 0xFF);
    style.leadIn = 600;
    style.lead = 150;
    style.breakLength = 900;
    return project;
}

TEST(ProjectFile, KeepsTheStyleTheSoundAndUntimedSyllables) {
    const LyricsProject project = Styled();
    const lyrics::ProjectRead read = lyrics::ReadProject(lyrics::WriteProject(project));
    EXPECT_TRUE(read.messages.empty()) << lyrics::MessageText(read.messages.front());
    EXPECT_EQ(read.project, project);
    // The default lead-in (as long as the first page allows) is kept as none.
    LyricsProject plain;
    EXPECT_EQ(lyrics::ReadProject(lyrics::WriteProject(plain)).project, plain);
}

TEST(ProjectFile, ASoundBesideTheProjectMovesWithIt) {
    testing_support::TempDir dir;
    for (const std::string& sound : {dir.File("song.mp3"), std::string("/elsewhere/song.mp3")}) {
        LyricsProject project = Styled();
        project.sound = sound;
        const std::string path = dir.File("song.gsl");
        lyrics::WriteProjectFile(project, path);
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        const bool beside = sound == dir.File("song.mp3");
        EXPECT_NE(text.find(beside ? "\nsound=song.mp3\n" : "\nsound=/elsewhere/song.mp3\n"),
                  std::string::npos);
        EXPECT_EQ(lyrics::ReadProjectFile(path).project, project);
    }
    const std::string other = dir.File("other.gsl");
    testing_support::WriteBytes(other, testing_support::Bytes{'l', 'a', '\n'});
    EXPECT_THROW(lyrics::ReadProjectFile(other), cdg::Refused);
}

TEST(ProjectFile, WhatCannotBeTakenIsNamedByLine) {
    const lyrics::ProjectRead read = lyrics::ReadProject(
        "stray\n"                 // 1: before any section
        "[style]\n"               //
        "size=200\n"              // 3: out of range: the default stays
        "lines=2\n"               //
        "colour=#FFFFFF\n"        // 5: no such setting
        "[lyrics]\n"              //
        "1 2 word early\n"        // 7: before the first line
        "line 2 page\n"           //
        "30 20 part back\n"       // 9: ends before it starts: untimed
        "40 50 word two words\n"  // 10: a syllable holds no space
        "60 70 word ok\n"         //
        "line 9\n"                // 12: no such singer: singer one
        "- - part last\n"         //
        "[other]\n"               // 14: an unknown section, skipped
        "anything\n");
    EXPECT_EQ(testing_support::Describe(read.project.song),
              (std::vector<std::string>{"/2:back@- ok@60-70", "last@-"}));
    EXPECT_EQ(read.project.style.size, lyrics::DefaultSize);
    EXPECT_EQ(read.project.style.lines, 2);
    std::vector<int> lines;
    for (const lyrics::ReadMessage& message : read.messages) {
        lines.push_back(message.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 7, 9, 10, 12, 14}));
}

}  // namespace

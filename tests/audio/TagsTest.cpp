// The title and artist a sound file names, in each format's own kind of tags, from a file
// and from memory; none from a file without tags or from what is not a sound.

#include <gtest/gtest.h>

#include "platform/audio/SoundTags.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(SoundTags, TitleAndArtistFromEachFormatsTags) {
    testing_support::TempDir dir;
    const std::string title = "Glühwürmchen ★ Song";
    const std::string artist = "The Ünicode Band";
    const auto make = [&](const std::string& name, bool tagged) {
        std::vector<std::string> args = {"-f", "lavfi", "-i",
                                         "sine=frequency=440:sample_rate=44100:duration=0.5"};
        if (tagged) {
            args.insert(args.end(),
                        {"-metadata", "title=" + title, "-metadata", "artist=" + artist});
        }
        args.push_back(dir.File(name));
        return testing_support::Ffmpeg(args);
    };
    for (const char* name : {"a.mp3", "a.ogg", "a.flac", "a.wav", "a.m4a"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(make(name, true));
        const audio::SoundTags tags = audio::ReadSoundTags(dir.File(name));
        EXPECT_EQ(tags.title, title);
        EXPECT_EQ(tags.artist, artist);
    }
    // From memory, as a zip's member is played.
    const audio::SoundTags fromMemory = audio::ReadSoundTags(std::make_shared<audio::MemorySound>(
        testing_support::ReadBytes(dir.File("a.ogg")), "a.ogg"));
    EXPECT_EQ(fromMemory.title, title);

    ASSERT_TRUE(make("plain.mp3", false));
    testing_support::WriteBytes(dir.File("notes.mp3"), testing_support::Bytes(64, 'x'));
    for (const char* name : {"plain.mp3", "notes.mp3", "missing.mp3"}) {
        const audio::SoundTags tags = audio::ReadSoundTags(dir.File(name));
        EXPECT_EQ(tags.title, "") << name;
        EXPECT_EQ(tags.artist, "") << name;
    }
}

}  // namespace

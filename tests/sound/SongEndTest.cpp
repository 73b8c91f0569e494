// Where a song ends: after its last graphics, at the start of 3 s below -50 dBFS, else at
// the end of its audio; and which pack is the last that draws.

#include <gtest/gtest.h>

#include <memory>

#include "cdg/Pack.h"
#include "host/sound/SongEnd.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using testing_support::Stretch;

// A track of one file segment covering its whole length, starting at the default start.
engine::TrackMedia SoundOnly(const std::string& path, int lengthMs) {
    engine::TrackMedia media;
    engine::MediaSegment segment;
    segment.kind = engine::FileSegment;
    segment.path = path;
    segment.lengthMs = lengthMs;
    media.segments.push_back(segment);
    media.totalMs = lengthMs;
    return media;
}

TEST(SongEnd, TrailingSilenceAfterTheLastGraphics) {
    struct Case {
        const char* what;
        std::vector<Stretch> sound;
        int lastGraphicsMs;
        int endMs;  // -1: the end of the audio
    };
    // For example, in the first case the tone stops at 2000 ms, well after the last graphics at
    // 1000 ms, and 5 s of silence follow, so the song ends at 2000. In the fifth, silence starts
    // at 2000 ms but graphics run to 4000, and 4 s of silence remain after that, so it ends at
    // 4000.
    const Case cases[] = {
        {"silence then a tone again: ends where the silence starts",
         {{2, -6}, {5, -200}, {2, -6}},
         1000,
         2000},
        {"silence shorter than 3 s does not end it",
         {{2, -6}, {2.5, -200}, {2, -6}, {2.9, -200}},
         1000,
         -1},
        {"quiet but above -50 dBFS does not end it", {{2, -6}, {5, -45}}, 1000, -1},
        {"silence before the last graphics does not count",
         {{2, -6}, {5, -200}, {2, -6}},
         8000,
         -1},
        {"graphics ending inside the silence: ends at the last graphics",
         {{2, -6}, {6, -200}},
         4000,
         4000},
        {"no graphics at all: the first long silence", {{1, -6}, {4, -200}}, 0, 1000},
    };
    testing_support::TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.File("s" + std::to_string(n++) + ".wav");
        testing_support::WriteToneWav(path, c.sound);
        double seconds = 0;
        for (const Stretch& s : c.sound) {
            seconds += s.seconds;
        }
        // Length from the stretches: 2 + 5 + 2 s gives 9000 ms in the first case.
        const int lengthMs = static_cast<int>(seconds * 1000);
        const int got = hostsound::SongEndMs(SoundOnly(path, lengthMs), c.lastGraphicsMs);
        // Within 2 ms, allowing for where silence is detected.
        EXPECT_NEAR(got, c.endMs < 0 ? lengthMs : c.endMs, 2) << c.what;
    }
}

// a.wav is 4000 ms ending in 2 s of silence. b.wav starts at 4000 ms with 2 s of silence, so
// together they give a 4 s stretch from 2000 to 6000 ms.
TEST(SongEnd, SegmentsInTurnAndAnUndecodableOneCountsAsSound) {
    testing_support::TempDir dir;
    testing_support::WriteToneWav(dir.File("a.wav"), {{2, -6}, {2, -200}});
    testing_support::WriteToneWav(dir.File("b.wav"), {{2, -200}, {1, -6}});
    testing_support::WriteBytes(dir.File("bad.wav"), testing_support::Bytes(100, 7));
    engine::TrackMedia media = SoundOnly(dir.File("a.wav"), 4000);
    engine::MediaSegment second = media.segments[0];
    second.path = dir.File("b.wav");
    second.lengthMs = 3000;
    second.startMs = 4000;
    media.segments.push_back(second);
    media.totalMs = 7000;
    // 2 s of silence at the end of one and 2 s at the start of the next make one stretch.
    EXPECT_NEAR(hostsound::SongEndMs(media, 500), 2000, 2);
    // 100 bytes that cannot be decoded count as sound. That leaves only the 2 s at the end of
    // a.wav, too short, so the end is the track's end.
    media.segments[1].path = dir.File("bad.wav");
    EXPECT_EQ(hostsound::SongEndMs(media, 500), 7000);
}

TEST(SongEnd, LastPackThatDraws) {
    // Serves packs from a vector; Read copies `out.size()` packs starting at `first`.
    struct Source final : engine::PackSource {
        std::vector<cdg::Pack> packs;
        std::int64_t Count() const override { return static_cast<std::int64_t>(packs.size()); }
        void Read(std::int64_t first, std::span<cdg::Pack> out) const override {
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = packs[static_cast<std::size_t>(first) + i];
            }
        }
    };
    const auto graphics = [](std::uint8_t instruction) {
        cdg::Pack pack{};
        pack[0] = cdg::GraphicsCommand;
        pack[1] = instruction;
        return pack;
    };
    // 1200 packs at 300 a second make 4 s.
    auto source = std::make_shared<Source>();
    source->packs.resize(1200);
    source->packs[0] = graphics(cdg::MemoryPreset);
    // The last pack of the first second: its end, (299 + 1) * 1000 / 300, is at 1000 ms.
    source->packs[299] = graphics(cdg::TileBlockXor);
    source->packs[600] = graphics(cdg::DefineTransparentColour);  // changes nothing seen
    source->packs[900] = graphics(cdg::TileBlock);
    source->packs[900][0] = 0x3F;  // another command: not graphics
    engine::PackList packs;
    packs.Append(source);
    // Packs beyond the 1200 passed below, which must not be looked at.
    packs.AppendEmpty(3000);
    EXPECT_EQ(hostsound::LastGraphicsMs(packs, 1200), 1000);
    // Only pack 0 draws within 200 packs: (0 + 1) * 1000 / 300 = 3.33, taken as 3 ms.
    EXPECT_EQ(hostsound::LastGraphicsMs(packs, 200), 3);  // only the first pack counted
    EXPECT_EQ(hostsound::LastGraphicsMs(engine::PackList{}, 0), 0);
}

}  // namespace

// The rotation over random nights and in small scenes: "fair" gives every active singer a
// turn before anyone has another and places late arrivals at the end of the round under way;
// "in order" goes round the list once a round; a host's move puts a singer where it was asked.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "NightScript.h"
#include "ShowFixture.h"

namespace {

using show::Policy;
using show::ShowState;
using showtest::NightScript;
using showtest::ShowOnFile;
using showtest::TestSong;

constexpr int Nights = 40;
constexpr int StepsPerNight = 400;

// A singer who became active for the first time while every other active singer had sung:
// followed until their first song.
struct LateArrival {
    std::set<std::int64_t> sangSince;
};

TEST(RotationTest, FairNightsGiveEveryActiveSingerATurnBeforeAnyoneHasAnother) {
    int lateArrivalsSeen = 0;
    for (int night = 0; night < Nights; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        ShowOnFile f(show::ShowSync::Process);
        NightScript script(1000 + night, {.moves = false, .policyChanges = false});
        std::set<std::int64_t> everActive;
        std::map<std::int64_t, LateArrival> late;
        for (int step = 0; step < StepsPerNight; ++step) {
            const ShowState before = f.Show().State();
            f.Advance(60000);
            const auto result = script.Step(f.Show());
            const ShowState& after = f.Show().State();
            if (result.started && result.started->singerId != 0) {
                const std::int64_t id = result.started->singerId;
                const show::Singer& chosen = *before.FindSinger(id);
                for (const show::Singer& other : before.singers) {
                    if (other.Active()) {
                        EXPECT_LE(chosen.Turns(), other.Turns())
                            << chosen.name << " had a turn before " << other.name;
                    }
                }
                for (auto& [arrival, watch] : late) {
                    if (arrival != id) {
                        EXPECT_TRUE(watch.sangSince.insert(id).second)
                            << chosen.name << " sang twice before a late arrival's first song";
                    }
                }
                late.erase(id);
            }
            // A late arrival stops being followed once held, emptied or gone: the promise is
            // about waiting, not about leaving and coming back.
            std::erase_if(late, [&after](const auto& entry) {
                const show::Singer* singer = after.FindSinger(entry.first);
                return singer == nullptr || !singer->Active();
            });
            for (const show::Singer& singer : after.singers) {
                if (!singer.Active() || !everActive.insert(singer.id).second) {
                    continue;
                }
                bool othersActive = false, allOthersSang = true;
                for (const show::Singer& other : after.singers) {
                    if (other.id != singer.id && other.Active()) {
                        othersActive = true;
                        allOthersSang = allOthersSang && other.Turns() > 0;
                    }
                }
                if (othersActive && allOthersSang) {
                    ++lateArrivalsSeen;
                    EXPECT_NE(f.Show().NextSinger(), singer.id)
                        << singer.name << " arrived late and went ahead of everyone";
                    late[singer.id] = {};
                }
            }
        }
    }
    EXPECT_GT(lateArrivalsSeen, Nights);  // the nights did put late arrivals to the test
}

TEST(RotationTest, InOrderNightsGoRoundTheListOnceARound) {
    for (int night = 0; night < Nights; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        ShowOnFile f(show::ShowSync::Process);
        f.Show().SetPolicy(Policy::InOrder);
        NightScript script(2000 + night, {.moves = false, .policyChanges = false});
        std::vector<std::int64_t> starts;                  // who started, song by song
        std::vector<std::set<std::int64_t>> activeBefore;  // who was active before each start
        std::set<std::int64_t> activeThroughout;           // since the last start
        for (int step = 0; step < StepsPerNight; ++step) {
            const ShowState before = f.Show().State();
            std::set<std::int64_t> activeNow;
            for (const show::Singer& singer : before.singers) {
                if (singer.Active()) {
                    activeNow.insert(singer.id);
                }
            }
            std::erase_if(activeThroughout, [&](std::int64_t id) { return !activeNow.count(id); });
            const auto result = script.Step(f.Show());
            if (!result.started || result.started->singerId == 0) {
                continue;
            }
            starts.push_back(result.started->singerId);
            activeBefore.push_back(activeThroughout);
            activeThroughout = activeNow;
        }
        // Between two songs of one singer, nobody sings twice, and everyone who stayed active
        // all that time sings.
        for (std::size_t a = 0; a < starts.size(); ++a) {
            std::size_t b = a + 1;
            while (b < starts.size() && starts[b] != starts[a]) {
                ++b;
            }
            if (b == starts.size()) {
                continue;
            }
            std::set<std::int64_t> stayed = activeBefore[a + 1];
            for (std::size_t k = a + 2; k <= b; ++k) {
                std::erase_if(stayed, [&](std::int64_t id) { return !activeBefore[k].count(id); });
            }
            std::set<std::int64_t> between(starts.begin() + a + 1, starts.begin() + b);
            if (stayed.count(starts[a])) {  // a singer who waited for songs misses rounds
                EXPECT_EQ(between.size(), b - a - 1) << "someone sang twice in one round";
            }
            for (const std::int64_t id : stayed) {
                if (id != starts[a]) {
                    EXPECT_TRUE(between.count(id)) << "singer " << id << " was passed over";
                }
            }
        }
    }
}

// A night of four singers with a song each, in the order they came.
struct Scene {
    ShowOnFile f{show::ShowSync::Process};
    std::map<std::string, std::int64_t> ids;

    explicit Scene(Policy policy, std::initializer_list<const char*> names = {"A", "B", "C", "D"}) {
        f.Show().SetPolicy(policy);
        for (const char* name : names) {
            Join(name);
        }
    }
    void Join(const char* name) {
        ids[name] = f.Show().AddSinger(name);
        f.Show().QueueSong(ids[name], TestSong(1));
        f.Show().QueueSong(ids[name], TestSong(2));
        f.Show().QueueSong(ids[name], TestSong(3));
    }
    // Who sings the next `count` songs.
    std::string Sing(int count) {
        std::string names;
        for (int i = 0; i < count; ++i) {
            const auto playing = f.Show().StartNext();
            names += playing ? playing->singer : "-";
        }
        return names;
    }
    std::string Next() {
        const show::Singer* singer = f.Show().State().FindSinger(f.Show().NextSinger());
        return singer != nullptr ? singer->name : "-";
    }
};

TEST(RotationTest, LateArrivalsSingAtTheEndOfTheRoundUnderWay) {
    for (const Policy policy : {Policy::Fair, Policy::InOrder}) {
        SCOPED_TRACE(policy == Policy::Fair ? "fair" : "in order");
        Scene scene(policy, {"A", "B", "C"});
        EXPECT_EQ(scene.Sing(4), "ABCA");
        scene.Join("E");
        // Fair: B and C have waited for this round; E comes after them, before A's third.
        // In order: E is at the end of the list, after C.
        EXPECT_EQ(scene.Sing(4), "BCEA");
    }
}

TEST(RotationTest, HeldSingersAreSkippedAndRejoinWithoutJumpingTheRound) {
    Scene scene(Policy::Fair, {"A", "B", "C"});
    scene.f.Show().SetHeld(scene.ids["B"], true);
    EXPECT_EQ(scene.Sing(4), "ACAC");
    scene.f.Show().SetHeld(scene.ids["B"], false);
    // B missed two rounds but is counted as having had them: A and C, who waited, go first.
    EXPECT_EQ(scene.Sing(3), "ACB");
}

TEST(RotationTest, AMovedSingerSingsWhereTheHostPutThem) {
    struct Case {
        Policy policy;
        const char* who;
        std::size_t to;
        const char* expected;  // the next six songs after A has sung
    };
    const Case cases[] = {
        {Policy::Fair, "D", 0, "DBCADB"},      // D first, then the round goes on
        {Policy::Fair, "B", 99, "CDABCD"},     // B to the end of the order, after A
        {Policy::InOrder, "D", 1, "DBCADB"},   // into the gap after A: D sings next
        {Policy::InOrder, "B", 99, "CDBACD"},  // B to the end of the list
        {Policy::InOrder, "A", 3, "BCDABC"},   // the singer who sang moves; the round goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.policy == Policy::Fair ? "fair " : "in order ") + c.who);
        Scene scene(c.policy);
        EXPECT_EQ(scene.Sing(1), "A");
        scene.f.Show().MoveSinger(scene.ids[c.who], c.to);
        EXPECT_EQ(scene.Next(), std::string(1, c.expected[0]));
        EXPECT_EQ(scene.Sing(6), c.expected);
    }
}

TEST(RotationTest, ManyMovesBetweenTheSameNeighboursKeepTheOrderAsked) {
    // Each move halves the room between two places or waits; the show must make room again.
    for (const Policy policy : {Policy::Fair, Policy::InOrder}) {
        Scene scene(policy);
        for (int i = 0; i < 80; ++i) {
            scene.f.Show().MoveSinger(scene.ids[i % 2 == 0 ? "C" : "D"], 1);
        }
        const auto order = scene.f.Show().Order();
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(order[1], scene.ids["D"]);
        EXPECT_EQ(order[2], scene.ids["C"]);
        EXPECT_EQ(scene.f.Loaded(), scene.f.Show().State());
    }
}

}  // namespace

// The request API as a phone, a bot and the host use it: searching a real library (which
// never shows where its files are), asking for a song, the host's PIN, what a client may
// not send, and a request followed into the show until it is sung.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "host/requests/QrCode.h"
#include "host/requests/RateLimiter.h"
#include "host/requests/RequestApi.h"
#include "host/requests/SongFinder.h"
#include "host/show/Show.h"
#include "host/show/ShowStore.h"
#include "tests/library/LibraryFixture.h"

namespace {

using requests::HttpReply;
using requests::HttpRequest;

// This is the PIN the API is built with, and host-only calls below must carry it.
constexpr const char* Pin = "482913";

// Parses a reply body as JSON. A body that is not a JSON object gives an empty object, so the
// lookups below give undefined values instead of throwing.
QJsonObject Object(const HttpReply& reply) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply.body)).object();
}

class RequestApiTest : public ::testing::Test {
protected:
    // Tracks are made and scanned before the finder reads the fixture's database. The API then
    // gets the book, the finder's functions, the PIN, the phone page and a clock that reads now_,
    // so tests move time by changing now_.
    RequestApiTest() {
        fixture_.MakeTracks();
        library_ = fixture_.Scanned();
        finder_ = std::make_unique<requests::SongFinder>(fixture_.db);
        api_ = std::make_unique<requests::RequestApi>(
            book_, finder_->Functions(), Pin, "<html>phone</html>", [this] { return now_; });
    }

    // Both helpers send from one client address unless told otherwise, so wrong PINs from either
    // one count against the same client.
    HttpReply Get(const std::string& target, const std::string& pin = {}) {
        return api_->Handle({"GET", target, {}, pin, "10.0.0.7"});
    }
    HttpReply Post(const std::string& target, const std::string& body, const std::string& pin = {},
                   const std::string& client = "10.0.0.7") {
        return api_->Handle({"POST", target, body, pin, client});
    }
    // The id of the first version of the first song the words find.
    qint64 FirstVersion(const std::string& words) {
        // The words go into the query as given, so callers pass text that needs no escaping. A
        // search that finds nothing fails the test and yields 0.
        const QJsonArray songs = Object(Get("/api/search?q=" + words))["songs"].toArray();
        EXPECT_FALSE(songs.isEmpty()) << words;
        return songs.isEmpty() ? 0 : songs[0]["versions"][0]["id"].toInteger();
    }
    std::string Request(const std::string& singer, qint64 song, int key = 0) {
        const HttpReply reply = Post(
            "/api/requests", QJsonDocument(QJsonObject{{"singer", QString::fromStdString(singer)},
                                                       {"song", song},
                                                       {"key", key}})
                                 .toJson()
                                 .toStdString());
        // A new request must answer 201 with its id in the JSON body.
        EXPECT_EQ(reply.status, 201) << reply.body;
        return Object(reply)["id"].toString().toStdString();
    }

    testing_support::LibraryFixture fixture_;
    std::unique_ptr<library::Library> library_;
    std::unique_ptr<requests::SongFinder> finder_;
    // The book holds every request, and tests read and change it directly as the host side would.
    requests::RequestBook book_;
    std::int64_t now_ = 1'000'000;
    // api_ is declared last, so it is destroyed before the finder and the book it was given.
    std::unique_ptr<requests::RequestApi> api_;
};

TEST_F(RequestApiTest, SearchGivesSongsWithTheirVersionsAndNeverAPlace) {
    // The query spells spaces both as + and as %20, and both must be decoded for it to match one
    // song with two versions.
    const QJsonArray songs = Object(Get("/api/search?q=beatles+let%20it"))["songs"].toArray();
    ASSERT_EQ(songs.size(), 1) << QJsonDocument(songs).toJson().toStdString();
    EXPECT_EQ(songs[0]["title"].toString(), "Let It Be");
    const QJsonArray versions = songs[0]["versions"].toArray();
    ASSERT_EQ(versions.size(), 2);
    QStringList names;
    for (const QJsonValue& version : versions) {
        EXPECT_GT(version["id"].toInteger(), 0);
        names << version["version"].toString();
    }
    names.sort();
    EXPECT_EQ(names, QStringList({"PHM0501", "SC1001"}));

    // Whatever is searched, nothing of the files' folders or names comes out.
    const std::string root = fixture_.dir.Path().string();
    for (const char* words : {"a", "e", "o", "s", "halo", "abba", "track", "some", "zip", "sc"}) {
        const HttpReply reply = Get(std::string("/api/search?q=") + words);
        ASSERT_EQ(reply.status, 200);
        // Any of these would reveal a folder, a file type or a field naming where a track lives.
        for (const char* secret : {root.c_str(), "vendors", "untagged", ".zip", ".cdg", ".mp3",
                                   ".bin", "disc/", "\"path\"", "\"member\""}) {
            EXPECT_EQ(reply.body.find(secret), std::string::npos) << words << ": " << reply.body;
        }
    }
    // An empty query gives no songs rather than every song.
    EXPECT_TRUE(Object(Get("/api/search?q="))["songs"].toArray().isEmpty());
}

TEST_F(RequestApiTest, ARequestWaitsForTheHostWhosePinIsNeededToApprove) {
    const qint64 halo = FirstVersion("halo");
    const std::string id = Request("<script>alert(1)</script>", halo, 2);
    // Ids are 16 characters long; the made-up ids below use 16 hex digits so that they pass the
    // id's form and reach the lookup.
    ASSERT_EQ(id.size(), 16U);
    QJsonObject state = Object(Get("/api/requests/" + id));
    EXPECT_EQ(state["state"].toString(), "waiting");
    EXPECT_EQ(state["singer"].toString(), "<script>alert(1)</script>");  // a name, kept as text
    EXPECT_EQ(state["key"].toInt(), 2);
    EXPECT_EQ(state["title"].toString(), "Halo");

    // Without the PIN or with a wrong one nothing changes; five wrong ones make a client wait.
    EXPECT_EQ(Post("/api/requests/" + id + "/approve", "").status, 403);
    // Listing requests needs the PIN as well.
    EXPECT_EQ(Get("/api/requests").status, 403);
    // After one attempt without the PIN and three with a wrong one, the fifth attempt from this
    // client is refused with 429 even with the right PIN, and the request stays waiting.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Post("/api/requests/" + id + "/approve", "", "000000").status, 403);
    }
    EXPECT_EQ(Post("/api/requests/" + id + "/approve", "", Pin, "10.0.0.7").status, 429);
    EXPECT_EQ(Object(Get("/api/requests/" + id))["state"].toString(), "waiting");
    // Moving the clock on by WrongPinPauseMs ends this client's pause.
    now_ += requests::WrongPinPauseMs;
    EXPECT_EQ(Get("/api/requests", Pin).status, 200);

    const HttpReply approved = Post("/api/requests/" + id + "/approve", "", Pin);
    EXPECT_EQ(approved.status, 200) << approved.body;
    EXPECT_EQ(Object(approved)["state"].toString(), "approved");
    // A decided request cannot be decided again (409), while a well-formed but unknown id gives
    // 404.
    EXPECT_EQ(Post("/api/requests/" + id + "/decline", "", Pin).status, 409);
    EXPECT_EQ(Post("/api/requests/ffffffffffffffff/approve", "", Pin).status, 404);
}

TEST_F(RequestApiTest, WhatAClientMayNotSend) {
    const qint64 halo = FirstVersion("halo");
    const QString name = "Ana";
    struct Case {
        const char* why;
        std::string method, target, body;
        int status;
    };
    // 65 characters, one over what a name may have.
    const std::string longName(65, 'x');
    const std::vector<Case> cases = {
        {"not JSON", "POST", "/api/requests", "singer=Ana&song=1", 400},
        {"a list", "POST", "/api/requests", "[1,2]", 400},
        {"no singer", "POST", "/api/requests", "{\"song\": " + std::to_string(halo) + "}", 400},
        {"an empty name", "POST", "/api/requests",
         "{\"singer\": \"  \", \"song\": " + std::to_string(halo) + "}", 400},
        {"a name too long", "POST", "/api/requests",
         "{\"singer\": \"" + longName + "\", \"song\": " + std::to_string(halo) + "}", 400},
        {"a control character", "POST", "/api/requests",
         "{\"singer\": \"A\\u0007na\", \"song\": " + std::to_string(halo) + "}", 400},
        {"a song as text", "POST", "/api/requests", "{\"singer\": \"Ana\", \"song\": \"1\"}", 400},
        {"a song not whole", "POST", "/api/requests", "{\"singer\": \"Ana\", \"song\": 1.5}", 400},
        {"a song unknown", "POST", "/api/requests", "{\"singer\": \"Ana\", \"song\": 999999}", 404},
        {"a key too high", "POST", "/api/requests",
         "{\"singer\": \"Ana\", \"song\": " + std::to_string(halo) + ", \"key\": 11}", 400},
        {"a key not whole", "POST", "/api/requests",
         "{\"singer\": \"Ana\", \"song\": " + std::to_string(halo) + ", \"key\": 1.5}", 400},
        {"a bad escape", "GET", "/api/search?q=%zz", "", 400},
        {"a NUL", "GET", "/api/search?q=a%00b", "", 400},
        {"not UTF-8", "GET", "/api/search?q=%ff", "", 400},
        {"a search too long", "GET", "/api/search?q=" + std::string(101, 'a'), "", 400},
        {"a target too long", "GET", "/api/search?q=a&x=" + std::string(3000, 'a'), "", 400},
        {"not a path", "GET", "api/search", "", 400},
        {"nothing there", "GET", "/etc/passwd", "", 404},
        {"up and out", "GET", "/../../etc/passwd", "", 404},
        {"a search posted", "POST", "/api/search?q=a", "", 405},
        {"an unknown request", "GET", "/api/requests/0123456789abcdef", "", 404},
        {"an unknown action", "POST", "/api/requests/0123456789abcdef/delete", "", 404},
    };
    for (const Case& c : cases) {
        // Every case comes without a PIN from its own address, away from the other tests' client,
        // and every refusal must carry a non-empty JSON error.
        const HttpReply reply = api_->Handle({c.method, c.target, c.body, {}, "10.0.0.9"});
        EXPECT_EQ(reply.status, c.status) << c.why << ": " << reply.body;
        EXPECT_FALSE(Object(reply)["error"].toString().isEmpty()) << c.why;
    }
    // None of the refused posts may leave a request in the book.
    EXPECT_TRUE(book_.All().empty());
    // The root path serves the phone page as UTF-8 HTML.
    EXPECT_EQ(Get("/").contentType, "text/html; charset=utf-8");
}

TEST_F(RequestApiTest, ASingerHasAFewRequestsOpenAtOnce) {
    const qint64 halo = FirstVersion("halo");
    // These three names count as the same singer, with case and the accent ignored, so "Zoe" is
    // that singer's fourth open request.
    for (const char* name : {"Zoë", "ZOE", "zoe"}) {
        Request(name, halo);
    }
    const HttpReply refused =
        Post("/api/requests", "{\"singer\": \"Zoe\", \"song\": " + std::to_string(halo) + "}");
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(book_.All().size(), 3U);
    Request("Ana", halo);  // another singer is not held back

    // A declined request no longer counts.
    book_.Decide(book_.All().back().id, false);
    Request("Zoe", halo);
}

// A request approved automatically goes into its singer's queue, shows its place in the
// rotation, and is sung.
TEST_F(RequestApiTest, AnApprovedRequestIsFollowedThroughTheShow) {
    show::ShowStore store(fixture_.dir.File("show.db"));
    show::Show show(store);
    // Does what the host side does: it takes the newly approved requests, queues each for its
    // singer with its key, records the queue entry on the request, then lets the book follow the
    // show's state and order so states and places update.
    const auto queueApproved = [&] {
        for (const requests::SongRequest& request : book_.TakeApproved()) {
            const show::SongRef song{request.song.trackId,       0,
                                     fixture_.dir.File("x.zip"), {},
                                     request.song.artist,        request.song.title};
            book_.SetQueued(request.id, show.QueueSongFor(request.singer, song, request.key));
        }
        book_.Follow(show.State(), show.Order());
    };
    const qint64 halo = FirstVersion("halo");
    const std::string ana = Request("Ana", halo);
    queueApproved();
    // Ana's request was never approved, so nothing was queued and it is still waiting.
    EXPECT_TRUE(book_.TakeApproved().empty());
    EXPECT_EQ(Object(Get("/api/requests/" + ana))["state"].toString(), "waiting");

    book_.SetAutoApprove(true);  // what waits is approved too
    const std::string bob = Request("Bob", halo, -3);
    EXPECT_EQ(Object(Get("/api/requests/" + bob))["state"].toString(), "approved");
    queueApproved();
    QJsonObject state = Object(Get("/api/requests/" + bob));
    EXPECT_EQ(state["state"].toString(), "queued");
    EXPECT_EQ(state["place"].toInt(), 1);  // Ana first
    // Each singer gets an entry in the show, and Bob's key of −3 reaches his queued song.
    EXPECT_EQ(show.State().singers.size(), 2U);
    EXPECT_EQ(show.State().singers[1].queue.front().key, -3);

    // Starting the next song takes Ana's, and once the book follows the show her request reads
    // sung while Bob's place drops to 0.
    show.StartNext();
    queueApproved();
    EXPECT_EQ(Object(Get("/api/requests/" + ana))["state"].toString(), "sung");
    EXPECT_EQ(Object(Get("/api/requests/" + bob))["place"].toInt(), 0);
    show.FinishSong();
    // Removing Bob's song from the show turns his request to removed, with a null place.
    show.RemoveSong(show.State().singers[1].queue.front().id);
    queueApproved();
    state = Object(Get("/api/requests/" + bob));
    EXPECT_EQ(state["state"].toString(), "removed");
    EXPECT_TRUE(state["place"].isNull());
}

}  // namespace

namespace {

TEST(RateLimiterTest, EachClientHasABurstFilledAgainOverTime) {
    requests::RateLimiter limiter(2, 3, 2);  // two a second, three at once, two clients kept
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.Allow("phone", 0)) << i;
    }
    // A fourth request at the same instant is refused once the three are spent.
    EXPECT_FALSE(limiter.Allow("phone", 0));
    EXPECT_TRUE(limiter.Allow("bot", 0));  // another client has its own
    // At two a second, 400 ms refills only 0.8 of a request, which is refused; 500 ms refills a
    // whole one, which is allowed once.
    EXPECT_FALSE(limiter.Allow("phone", 400));
    EXPECT_TRUE(limiter.Allow("phone", 500));
    EXPECT_FALSE(limiter.Allow("phone", 500));
    // A third client makes room: a forgotten client starts again with a full bucket, never
    // with more than that.
    EXPECT_TRUE(limiter.Allow("third", 600));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.Allow("phone", 100'000)) << i;
    }
    // The fourth request at 100'000 is refused, showing the bucket held three and no more.
    EXPECT_FALSE(limiter.Allow("phone", 100'000));
}

}  // namespace

namespace {

// The code of the page's address has the three finder squares a camera looks for; a text
// too long for any QR code gives none.
TEST(QrCodeTest, AnAddressBecomesACodeACameraFinds) {
    const std::optional<requests::QrCode> code = requests::MakeQrCode("http://192.168.1.20:8080/");
    ASSERT_TRUE(code);
    // 21 is the smallest size a QR code has.
    ASSERT_GE(code->size, 21);
    EXPECT_EQ((code->size - 17) % 4, 0);  // 21, 25, 29...: a version's size
    EXPECT_EQ(code->dark.size(), static_cast<std::size_t>(code->size * code->size));
    // Each finder square is 7 modules wide and sits at the top left, top right or bottom left; its
    // corners and centre are dark and the ring inside the border is light.
    const int far = code->size - 7;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {far, 0}, {0, far}}) {
        EXPECT_TRUE(code->Dark(x, y) && code->Dark(x + 6, y + 6) && code->Dark(x + 3, y + 3));
        EXPECT_FALSE(code->Dark(x + 1, y + 1) || code->Dark(x + 5, y + 5));
    }
    // Empty text gives no code, just as text too long for any version does.
    EXPECT_FALSE(requests::MakeQrCode(""));
    EXPECT_FALSE(requests::MakeQrCode(std::string(8000, 'a')));
}

}  // namespace

// The control commands of a running host: the command line read into requests, requests and
// replies through their lines, lines that are wrong refused with a message, and the status.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "NightScript.h"
#include "ShowFixture.h"
#include "host/control/ControlMessage.h"

namespace {

using control::ControlRequest;
using control::Verb;

// Sets only the verb and leaves every other field at its default, so the result compares equal to
// what the parser yields for a bare flag such as --next.
ControlRequest Simple(Verb verb) {
    ControlRequest request;
    request.verb = verb;
    return request;
}

// Fields are given in the order verb, singer, track, key; leaving the key empty stands for an add
// without --key.
ControlRequest Add(const char* singer, const char* track, std::optional<int> key = {}) {
    return ControlRequest{Verb::Add, singer, track, key};
}

// Arguments are parsed against the base directory "/home/kj", so relative tracks are resolved and
// normalised: "a.zip" becomes "/home/kj/a.zip" and "../x/./b.cdg" becomes "/home/x/b.cdg". The
// singer " Zoë " is trimmed to "Zoë". The key can come as "--key -3" or "--key=+2" and before or
// after the names. The cases show 10 and -3 accepted and 11 refused.
TEST(ControlMessageTest, CommandLinesBecomeRequestsOrMessages) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<ControlRequest> request;  // none and no error: not a control command
        const char* error = "";                 // a part of the message
    };
    // An empty list, a plain file and --version are not control commands, so they yield neither a
    // request nor an error.
    const Case cases[] = {
        {{}, {}},
        {{"/songs/a.zip"}, {}},
        {{"--version"}, {}},
        {{"--next"}, Simple(Verb::Next)},
        {{"--pause"}, Simple(Verb::Pause)},
        {{"--status"}, Simple(Verb::Status)},
        {{"--next", "now"}, {}, "takes nothing after it"},
        {{"--add", "Ann", "a.zip"}, Add("Ann", "/home/kj/a.zip")},
        {{"--add", " Zoë ", "../x/./b.cdg", "--key", "-3"}, Add("Zoë", "/home/x/b.cdg", -3)},
        {{"--add", "--key=+2", "Ann", "/s/a.zip"}, Add("Ann", "/s/a.zip", 2)},
        {{"--add", "Ann", "/s/a.zip", "--key", "+10"}, Add("Ann", "/s/a.zip", 10)},
        {{"--add", "Ann"}, {}, "needs a singer and a track"},
        {{"--add", "Ann", "a", "b"}, {}, "needs a singer and a track"},
        {{"--add", "Ann", "a.zip", "--key", "11"}, {}, "not \"11\""},
        {{"--add", "Ann", "a.zip", "--key", "2.5"}, {}, "whole number"},
        {{"--add", "Ann", "a.zip", "--key", "+-2"}, {}, "whole number"},
        {{"--add", "Ann", "a.zip", "--key=", ""}, {}, "whole number"},
        {{"--add", "Ann", "a.zip", "--key"}, {}, "needs a number"},
        {{"--add", "Ann", "a.zip", "--key", "1", "--key", "2"}, {}, "twice"},
        {{"--add", "", "a.zip"}, {}, "needs a name"},
        {{"--add", "Bell\a", "a.zip"}, {}, "control characters"},
        {{"--add", "Ann", ""}, {}, "path of its file"},
    };
    for (const Case& c : cases) {
        // Each argument is wrapped in brackets so empty or spaced ones show in the trace. For
        // example, {"--add", "", "a.zip"} reads "[--add][][a.zip]".
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += "[" + argument + "]";
        }
        SCOPED_TRACE(shown);
        const auto parsed = control::ParseControlArguments(c.arguments, "/home/kj");
        EXPECT_EQ(parsed.request, c.request);
        // An empty expected error means none may be reported; otherwise the expected text need
        // only appear somewhere in the message.
        if (*c.error == '\0') {
            EXPECT_EQ(parsed.error, "");
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
}

TEST(ControlMessageTest, RequestsAndRepliesComeThroughTheirLines) {
    const ControlRequest requests[] = {
        Simple(Verb::Next), Simple(Verb::Pause), Simple(Verb::Status),
        Add("Ann \"the Voice\" \\ Zoë", "/songs/Disc, 1.zip"), Add("Bob", "/b.cdg", -10)};
    for (const ControlRequest& request : requests) {
        const std::string line = control::EncodeRequest(request);
        // The first newline must be the last character, so quotes, backslashes and commas in the
        // names have to be escaped rather than split the line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        const auto decoded = control::DecodeRequest(line);
        EXPECT_EQ(decoded.request, request) << line << decoded.error;
    }
    // The third reply carries a status text in its optional member; the round trip must keep it as
    // given.
    const control::ControlReply replies[] = {
        {true, "", std::nullopt},
        {false, "There is no track /x.zip", std::nullopt},
        {true, "", "{\"night\":2,\"singers\":[]}"},
    };
    for (const auto& reply : replies) {
        const std::string line = control::EncodeReply(reply);
        EXPECT_EQ(control::DecodeReply(line), reply) << line;
    }
    // These are refused in turn: an empty line, text that is not JSON, an array, an object whose
    // "ok" is a number, and an object with no "ok".
    for (const char* bad : {"", "accepted", "[]", "{\"ok\":1}", "{\"error\":\"x\"}"}) {
        EXPECT_FALSE(control::DecodeReply(bad)) << bad;
    }
}

// Every line here is refused with a message containing the expected text. The cases are: lines
// that are not JSON objects, an unknown command, an add with a missing or non-string field, a
// control character, a relative track, and keys that are out of range, fractional, strings or
// huge. The last line is valid JSON but too long.
TEST(ControlMessageTest, BadRequestLinesAreRefusedWithAMessage) {
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {"", "not a JSON object"},
        {"next", "not a JSON object"},
        {"[\"next\"]", "not a JSON object"},
        {"{\"command\":\"dance\"}", "Unknown command"},
        {"{\"command\":\"add\",\"singer\":\"Ann\"}", "needs a singer and a track"},
        {"{\"command\":\"add\",\"singer\":7,\"track\":\"/a.zip\"}", "needs a singer and a track"},
        {"{\"command\":\"add\",\"singer\":\"\\u0007\",\"track\":\"/a.zip\"}", "control"},
        {"{\"command\":\"add\",\"singer\":\"Ann\",\"track\":\"a.zip\"}", "whole path"},
        {"{\"command\":\"add\",\"singer\":\"Ann\",\"track\":\"/a.zip\",\"key\":11}", "key"},
        {"{\"command\":\"add\",\"singer\":\"Ann\",\"track\":\"/a.zip\",\"key\":2.5}", "key"},
        {"{\"command\":\"add\",\"singer\":\"Ann\",\"track\":\"/a.zip\",\"key\":\"2\"}", "key"},
        {"{\"command\":\"add\",\"singer\":\"Ann\",\"track\":\"/a.zip\",\"key\":1e300}", "key"},
        {"{\"command\":\"next\",\"pad\":\"" + std::string(70000, 'x') + "\"}", "longer than"},
    };
    for (const auto& c : cases) {
        // The trace is cut to 80 characters so the 70000-character case does not flood the output.
        SCOPED_TRACE(c.line.substr(0, 80));
        const auto decoded = control::DecodeRequest(c.line);
        EXPECT_FALSE(decoded.request);
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
    }
}

// Ann's song starts with key 2 and Cy is held, so after StartNext Ann is current and Bob next.
TEST(ControlMessageTest, TheStatusTellsTheRotationTheQueuesAndTheSongPlaying) {
    showtest::ShowOnFile f;
    const auto ann = f.Show().AddSinger("Ann");
    const auto bob = f.Show().AddSinger("Bob \"B\"");
    const auto cy = f.Show().AddSinger("Cy");
    f.Show().QueueSong(ann, showtest::TestSong(1), 2);
    f.Show().QueueSong(bob, showtest::TestSong(2));
    f.Show().QueueSong(bob, showtest::TestSong(3), -1, 10);
    f.Show().QueueSong(cy, showtest::TestSong(4));
    f.Show().SetHeld(cy, true);
    f.Show().StartNext();
    f.Show().SavePosition(5000);

    // The status text is parsed back into an object; text that is not valid JSON would give an
    // empty object, and the checks below would fail.
    const auto status = [&](std::optional<std::int64_t> live) {
        return QJsonDocument::fromJson(
                   QByteArray::fromStdString(control::StatusJson(f.Show(), live)))
            .object();
    };
    const QJsonObject now = status(std::nullopt);
    EXPECT_EQ(now["mode"].toString(), "host");
    EXPECT_EQ(now["policy"].toString(), "fair");
    EXPECT_EQ(now["current"].toString(), "Ann");
    EXPECT_EQ(now["next"].toString(), "Bob \"B\"");
    const QJsonArray singers = now["singers"].toArray();
    const auto order = f.Show().Order();
    // This is an ASSERT so the loop below never indexes past the order.
    ASSERT_EQ(singers.size(), static_cast<qsizetype>(order.size()));
    for (qsizetype i = 0; i < singers.size(); ++i) {
        EXPECT_EQ(singers[i].toObject()["name"].toString().toStdString(),
                  f.Show().State().FindSinger(order[static_cast<std::size_t>(i)])->name);
    }
    // Bob comes first in the order because Ann has just sung.
    const QJsonObject bobJson = singers[0].toObject();
    ASSERT_EQ(bobJson["queue"].toArray().size(), 2);
    const QJsonObject second = bobJson["queue"].toArray()[1].toObject();
    EXPECT_EQ(second["key"].toInt(), -1);
    EXPECT_EQ(second["speed"].toInt(), 10);
    // TestSong(3) has the artist "=Sum(1)", which the status passes through unchanged.
    EXPECT_EQ(second["artist"].toString(), "=Sum(1)");
    EXPECT_EQ(second["file"].toString(), "/songs/Disc 3.zip");
    EXPECT_TRUE(singers[1].toObject()["held"].toBool());  // Cy, held, waits before Ann
    const QJsonObject playing = now["playing"].toObject();
    EXPECT_EQ(playing["singer"].toString(), "Ann");
    EXPECT_EQ(playing["key"].toInt(), 2);
    EXPECT_EQ(playing["position_ms"].toInt(), 5000);
    // A live position passed to StatusJson replaces the saved 5000.
    EXPECT_EQ(status(64000)["playing"].toObject()["position_ms"].toInt(), 64000);

    // Once the song is finished nothing is playing, so "playing" becomes null.
    f.Show().FinishSong();
    EXPECT_TRUE(status(std::nullopt)["playing"].isNull());
}

}  // namespace

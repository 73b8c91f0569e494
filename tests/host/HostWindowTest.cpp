// The host's window as a host uses it: search as you type and queue, the next singer on the
// singer screen and the song's end, requests from outside that are wrong, and the singer
// screen on the chosen one of two screens.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "cdg/Pack.h"
#include "host/app/HostWindow.h"
#include "host/show/ShowStore.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::TempDir;

// Only the database path is set; every other library option keeps its default.
library::LibraryOptions LibraryIn(const TempDir& folder) {
    library::LibraryOptions options;
    options.path = folder.File("library.db");
    return options;
}

// A library of two versions of one song and another song, each a zip of the demo track.
class HostWindowTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder_ exists before the library and store files
    // are placed in it, and store_ exists before show_ takes it. The scan is waited out so
    // searches in the tests already see the three tracks, and both audio engines are initialised
    // before the window uses them.
    HostWindowTest()
        : library_(LibraryIn(folder_)),
          store_(folder_.File("show.db")),
          show_(store_),
          settings_(QString::fromStdString(folder_.File("host.ini")), QSettings::IniFormat) {
        std::filesystem::create_directory(folder_.File("songs"));
        for (const char* name :
             {"SC8123-05 - Abba - Waterloo", "PHM1201 - Abba - Waterloo", "Toto - Africa"}) {
            Zip(name);
        }
        library_.AddRoot(folder_.File("songs"));
        library_.StartScan();
        library_.WaitForScan();
        audio_.Initialise();
        window_ =
            std::make_unique<host::HostWindow>(library_, show_, audio_, breakAudio_, settings_);
        window_->SetBreakOutput(breakAudio_.Initialise());
    }

    // Zips the demo track under the given name into songs/. Unlike the host process test, no -m is
    // passed, so the work folder keeps its copies. A failed ASSERT here returns only from Zip, not
    // from the constructor.
    void Zip(const std::string& name) {
        const std::string zip = folder_.File("songs/" + name + ".zip");
        const std::string work = folder_.File(name);
        std::filesystem::create_directory(work);
        std::filesystem::copy_file(GS_DEMO_CDG, work + "/" + name + ".cdg");
        std::filesystem::copy_file(GS_DEMO_WAV, work + "/" + name + ".wav");
        const std::string command = "cd '" + work + "' && zip -q -j '" + zip + "' *";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    QString Song(const std::string& name) const {
        return QString::fromStdString(folder_.File("songs/" + name + ".zip"));
    }
    // Sends an Add straight to the window's control handler with no key given, the way a control
    // request arrives, without a gshost process.
    control::ControlReply Add(const std::string& singer, const QString& track) {
        return window_->Handle({control::Verb::Add, singer, track.toStdString(), std::nullopt});
    }

    TempDir folder_;
    library::Library library_;
    show::ShowStore store_;
    show::Show show_;
    QSettings settings_;
    audio::AudioEngine audio_;
    audio::AudioEngine breakAudio_;
    std::unique_ptr<host::HostWindow> window_;
};

// "waterl" matches both versions of Waterloo; the test checks only that one of them, with a real
// track id, lands in the only singer's queue.
TEST_F(HostWindowTest, TypingSearchesAndEnterQueuesForTheChosenSinger) {
    show_.AddSinger("Ana");
    window_->Start();
    auto* search = window_->findChild<QLineEdit*>(QStringLiteral("search"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("waterl"));
    QTest::keyClick(search, Qt::Key_Return);
    const show::Singer& ana = show_.State().singers.front();
    ASSERT_EQ(ana.queue.size(), 1u);
    EXPECT_EQ(ana.queue.front().song.title, "Waterloo");
    EXPECT_NE(ana.queue.front().song.trackId, 0);
}

// A phone's request waits in the list until the host approves it with Enter; it then joins
// its singer's queue (the singer joins the rotation) at the key asked for, and follows the
// show. A name that looks like markup is shown as the text it is.
TEST_F(HostWindowTest, ARequestApprovedInTheListJoinsItsSingersQueue) {
    window_->Start();
    const library::SearchHit africa = library_.Search("africa").front();
    const std::string name = "<b>Bo</b>";
    const auto added = window_->Requests().Add(
        name, {africa.trackId, africa.artist, africa.title, africa.vendor}, -2, 0);
    ASSERT_TRUE(added.request) << added.error;
    // Lets the request list pick up the new request before its rows are read.
    QCoreApplication::processEvents();
    auto* list = window_->RequestsList().findChild<QTableView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), name);
    // A request waiting for approval is not yet in the show.
    EXPECT_TRUE(show_.State().singers.empty());

    list->setFocus();
    // Enter on the focused list approves the selected request.
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(show_.State().singers.size(), 1u);
    const show::Singer& bo = show_.State().singers.front();
    EXPECT_EQ(bo.name, name);
    ASSERT_EQ(bo.queue.size(), 1u);
    EXPECT_EQ(bo.queue.front().key, -2);
    EXPECT_EQ(bo.queue.front().song.path, africa.path);
    // After approval the request counts as queued, at place 0 in its singer's queue.
    EXPECT_EQ(window_->Requests().Find(added.request->id)->state, requests::RequestState::Queued);
    EXPECT_EQ(window_->Requests().Find(added.request->id)->place, 0);
    // Any label showing the markup-like name must be plain text, so "<b>" is shown rather than
    // rendered.
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        if (label->text().contains(QString::fromStdString(name))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }

    // Moving to the next singer marks the approved request as sung.
    window_->NextSinger();
    EXPECT_EQ(window_->Requests().Find(added.request->id)->state, requests::RequestState::Sung);
}

TEST_F(HostWindowTest, RequestsFromPhonesAreTurnedOnWhereTheHostSaysAndRemembered) {
    window_->Start();
    EXPECT_TRUE(window_->RequestsAddress().isEmpty());
    // Port 99999 is above 65535; both addresses must come back with an error text and leave
    // requests off, and requests/on is never set.
    for (const char* wrong : {"127.0.0.1:99999", "bar.local:80"}) {
        EXPECT_FALSE(window_->StartRequests(QString::fromLatin1(wrong), true).isEmpty()) << wrong;
        EXPECT_TRUE(window_->RequestsAddress().isEmpty()) << wrong;
    }
    EXPECT_FALSE(settings_.value("requests/on").toBool());

    // Port 0 lets the system pick a free port, so the address is checked by its prefix only.
    ASSERT_EQ(window_->StartRequests(QStringLiteral("127.0.0.1:0"), true), QString());
    const QString page = window_->RequestsAddress();
    EXPECT_TRUE(page.startsWith("http://127.0.0.1:")) << page.toStdString();
    EXPECT_TRUE(window_->RequestsList().isVisibleTo(window_.get()));
    const QString pin = settings_.value("requests/pin").toString();
    EXPECT_EQ(pin.size(), 6);
    // The status tells scripts where the page is; the PIN stays in the window.
    const control::ControlReply status = window_->Handle({control::Verb::Status, {}, {}, std::nullopt});
    ASSERT_TRUE(status.status);
    EXPECT_NE(status.status->find(page.toStdString()), std::string::npos);
    EXPECT_EQ(status.status->find(pin.toStdString()), std::string::npos);

    // Kept on for the next start, with the same PIN.
    window_.reset();
    window_ = std::make_unique<host::HostWindow>(library_, show_, audio_, breakAudio_, settings_);
    window_->Start();
    EXPECT_FALSE(window_->RequestsAddress().isEmpty());
    EXPECT_EQ(settings_.value("requests/pin").toString(), pin);
    window_->StopRequests();
    EXPECT_TRUE(window_->RequestsAddress().isEmpty());
}

TEST_F(HostWindowTest, WrongRequestsFromOutsideAreRefusedAndTheNightGoesOn) {
    ASSERT_TRUE(Add("Ana", Song("Toto - Africa")).ok);
    const show::ShowState before = show_.State();
    // A folder named like a zip and a ten-byte text file give the "Not a track" and "Not a karaoke
    // track" cases.
    std::filesystem::create_directory(folder_.File("folder.zip"));
    testing_support::WriteBytes(folder_.File("notes.txt"), testing_support::Bytes(10, 'x'));
    struct Case {
        control::ControlRequest request;
        std::string error;
    };
    const Case cases[] = {
        {{control::Verb::Add, "Bram", folder_.File("missing.zip"), 2}, "File not found: "},
        {{control::Verb::Add, "Bram", folder_.File("folder.zip"), {}}, "Not a track: "},
        {{control::Verb::Add, "Bram", folder_.File("notes.txt"), {}}, "Not a karaoke track: "},
        {{control::Verb::Pause, "", "", {}}, "No song is playing."},
    };
    for (const Case& c : cases) {
        const control::ControlReply reply = window_->Handle(c.request);
        EXPECT_FALSE(reply.ok) << c.request.track;
        EXPECT_TRUE(reply.error.starts_with(c.error)) << reply.error;
    }
    // Every refused request left the show exactly as it was.
    EXPECT_EQ(show_.State(), before);
    // With the only queued song removed, Next has nobody to start.
    show_.RemoveSong(show_.State().singers.front().queue.front().id);
    const control::ControlReply next = window_->Handle({control::Verb::Next, "", "", {}});
    EXPECT_FALSE(next.ok);
    EXPECT_EQ(next.error, "Nobody has a song queued.");
}

TEST_F(HostWindowTest, TheNextSingerSingsOnTheSingerScreenAndUpNextFollowsTheSong) {
    ASSERT_TRUE(Add("Ana", Song("Toto - Africa")).ok);
    ASSERT_TRUE(Add("Bram", Song("SC8123-05 - Abba - Waterloo")).ok);
    window_->Start();
    EXPECT_FALSE(window_->Screen().ShowsPicture());
    // Next starts the first singer added; the picture appears only once a song plays.
    ASSERT_TRUE(window_->Handle({control::Verb::Next, "", "", {}}).ok);
    EXPECT_TRUE(window_->Screen().ShowsPicture());
    ASSERT_TRUE(show_.State().playing);
    EXPECT_EQ(show_.State().playing->singer, "Ana");
    // Waiting for the position to pass 300 ms proves playback actually runs; status then names the
    // singer after, as a quoted JSON string.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Player().PositionMs() > 300; }, 10000));
    const control::ControlReply status = window_->Handle({control::Verb::Status, "", "", {}});
    ASSERT_TRUE(status.status);
    EXPECT_NE(status.status->find("\"Bram\""), std::string::npos);

    // Ending the song clears the screen and the player, writes one history entry, and leaves the
    // other singer next.
    window_->EndSong();
    EXPECT_FALSE(window_->Screen().ShowsPicture());
    EXPECT_FALSE(show_.State().playing);
    EXPECT_FALSE(window_->Player().HasSong());
    ASSERT_EQ(show_.History().size(), 1u);
    EXPECT_EQ(show_.NextSinger(), show_.FindSinger("Bram")->id);
}

TEST_F(HostWindowTest, ATrackThatDoesNotOpenIsTakenOutWithoutCostingTheSingerATurn) {
    // A zip that is no zip: it passes the checks made when it is queued, and fails to open.
    testing_support::WriteBytes(folder_.File("songs/Broken - Song.zip"),
                                testing_support::Bytes(4000, 'x'));
    ASSERT_TRUE(Add("Ana", Song("Broken - Song")).ok);
    ASSERT_TRUE(Add("Ana", Song("Toto - Africa")).ok);
    ASSERT_TRUE(Add("Bram", Song("SC8123-05 - Abba - Waterloo")).ok);
    window_->Start();
    // Next skips the broken track and plays the same singer's next song; sung stays at 1 and
    // history holds only the song that played.
    ASSERT_TRUE(window_->Handle({control::Verb::Next, "", "", {}}).ok);
    ASSERT_TRUE(show_.State().playing);
    EXPECT_EQ(show_.State().playing->singer, "Ana");
    EXPECT_EQ(show_.State().playing->entry.song.title, "Africa");
    EXPECT_EQ(show_.FindSinger("Ana")->sung, 1);
    EXPECT_TRUE(show_.FindSinger("Ana")->queue.empty());
    const std::vector<show::HistoryEntry> history = show_.History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front().song.title, "Africa");
}

TEST_F(HostWindowTest, ASongEndsWhereItsSoundFallsSilentAfterItsLastGraphics) {
    // 1.5 s of tone, then 5 s of silence; graphics for the first second only.
    const std::string work = folder_.File("quiet");
    std::filesystem::create_directory(work);
    // ffmpeg's lavfi sine source makes the 1.5 s tone and apad appends the 5 s of silence.
    const std::string make =
        "ffmpeg -v error -nostdin -y -f lavfi -i sine=frequency=440:duration=1.5 "
        "-af apad=pad_dur=5 '" +
        work + "/Quiet - Tail.wav'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The lambda copies the demo graphics and returns the copy's path, so the copy is cut to 300
    // packs in one expression.
    std::filesystem::resize_file(
        [&] {
            std::filesystem::copy_file(GS_DEMO_CDG, work + "/Quiet - Tail.cdg");
            return work + "/Quiet - Tail.cdg";
        }(),
        300 * cdg::PackBytes);
    // The .cdg is queued directly; its sound sits next to it under the same base name.
    ASSERT_TRUE(Add("Ana", QString::fromStdString(work + "/Quiet - Tail.cdg")).ok);
    window_->Start();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(window_->Handle({control::Verb::Next, "", "", {}}).ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !show_.State().playing; }, 8000));
    // Ended at the silence (1.5 s) instead of the sound's end (6.5 s).
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 4500);
    EXPECT_FALSE(window_->Screen().ShowsPicture());
}

TEST_F(HostWindowTest, TheSingerScreenFillsTheChosenScreenAndWaitsAsAWindowWhenItIsGone) {
    // Relies on the two offscreen screens set up in the test main: index 0 is the desk and index 1
    // the room.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    window_->Start();
    host::SingerScreen& screen = window_->Screen();
    // By default: the screen that is not the host's.
    const QRect room = QGuiApplication::screens()[1]->geometry();
    EXPECT_TRUE(screen.isFullScreen());
    EXPECT_EQ(screen.geometry(), room);
    screen.SetScreenName(QStringLiteral("desk"));
    EXPECT_EQ(screen.geometry(), QGuiApplication::screens()[0]->geometry());
    // A screen name not among the screens drops full screen, leaving a window narrower than the
    // room; naming the room again fills it.
    screen.SetScreenName(QStringLiteral("unplugged"));
    EXPECT_FALSE(screen.isFullScreen());
    EXPECT_LT(screen.width(), room.width());
    screen.SetScreenName(QStringLiteral("room"));
    EXPECT_TRUE(screen.isFullScreen());
    EXPECT_EQ(screen.geometry(), room);
}

}  // namespace

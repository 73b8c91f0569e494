// The host's times as a host feels them, in process with the real window, transport and
// audio engine (SDL's dummy output plays in real time):
//
//   bench_host next ZIP...         "next singer" to the first sound and the first picture of
//                                  each track, side by side with the player's transport
//                                  opening the same track on its own (the peer)
//   bench_host search LIBRARY.db WORDS...
//                                  each keystroke of WORDS typed in the search box to results
//                                  shown, side by side with the library's own search of the
//                                  same prefixes (the peer)
//
// Prints "name median p95 max" lines in milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/app/HostWindow.h"
#include "host/show/ShowStore.h"
#include "platform/audio/AudioEngine.h"
#include "player/engine/Transport.h"

namespace {

// Takes the times by value so sorting leaves the caller's list alone. The -1 timeouts from WaitFor
// sort first and pull the low quantiles down.
void Report(const char* name, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%s none\n", name);
        return;
    }
    std::sort(times.begin(), times.end());
    // The quantile is element floor(q·n), clamped to the last. For example, with 20 times, 0.5
    // picks index 10 and 0.95 picks index 19, the maximum.
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))];
    };
    std::printf("%s %.1f %.1f %.1f\n", name, at(0.5), at(0.95), times.back());
}

// Runs events until `done` or `limitMs`; the milliseconds of `clock` when it was done.
template <typename Done>
double WaitFor(const QElapsedTimer& clock, Done done, int limitMs = 5000) {
    // The limit is checked against the clock's total elapsed time, not time since this wait began.
    // So a second wait on the same clock both reports and times out relative to the original
    // start. Each pass runs events for at most 1 ms before testing again.
    while (!done()) {
        if (clock.elapsed() > limitMs) {
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The player's transport alone, as the peer: it tells when it painted.
class BareHost final : public engine::TransportHost {
public:
    // Counts PaintDisplay requests; the caller zeroes it before each track so the first request
    // ends the picture wait.
    int paints = 0;
    void ShowPosition(int, bool, std::optional<int>) override {}
    void ShowSoundValues(const engine::SoundValues&) override {}
    void ShowSettingText(engine::SoundSetting, const std::string&) override {}
    void ShowStatusText(const std::string&) override {}
    void TrackClosed() override {}
    void PaintDisplay() override { ++paints; }
    int NearestZoom() override { return 2; }
};

// Members are built in declaration order: the temporary folder first, because the library, show
// store and settings place their files in it, and the show after its store. The window is declared
// last, so it is destroyed first, before the audio engines and library it was given.
struct Host {
    QTemporaryDir folder;
    library::Library library;
    show::ShowStore store;
    show::Show show;
    QSettings settings;
    audio::AudioEngine audio;
    audio::AudioEngine breakAudio;
    std::unique_ptr<host::HostWindow> window;

    // An empty path puts a new library.db in the temporary folder; the search bench passes an
    // existing library instead.
    explicit Host(const std::string& libraryPath)
        : library(Options(libraryPath.empty() ? folder.filePath("library.db").toStdString()
                                              : libraryPath)),
          store(folder.filePath("show.db").toStdString()),
          show(store),
          settings(folder.filePath("host.ini"), QSettings::IniFormat) {
        // The main engine is initialised before the window is built. The break engine is
        // initialised afterwards, and its result is handed to the window before Start.
        audio.Initialise();
        window = std::make_unique<host::HostWindow>(library, show, audio, breakAudio, settings);
        window->SetBreakOutput(breakAudio.Initialise());
        window->Start();
    }
    static library::LibraryOptions Options(const std::string& path) {
        library::LibraryOptions options;
        options.path = path;
        return options;
    }
};

// The host part sits in its own block, so its window and audio engines are gone before the peer
// opens its own engine on the same dummy driver.
int Next(const std::vector<std::string>& zips) {
    std::vector<double> hostSound, hostPicture, peerSound, peerPicture;
    {
        Host host({});
        for (std::size_t n = 0; n < zips.size(); ++n) {
            // Every zip is queued first as "Singer 1", "Singer 2" and so on; the first refusal
            // ends the run with 1.
            const control::ControlReply added = host.window->Handle(
                {control::Verb::Add, "Singer " + std::to_string(n + 1), zips[n], std::nullopt});
            if (!added.ok) {
                std::fprintf(stderr, "bench_host: %s\n", added.error.c_str());
                return 1;
            }
        }
        int paints = 0;
        // Counts the pictures the host's player reports; each measurement zeroes it just before
        // NextSinger.
        QObject::connect(&host.window->Player(), &host::SongPlayer::PictureChanged,
                         [&paints] { ++paints; });
        for (std::size_t n = 0; n < zips.size(); ++n) {
            // The pause before each measurement lets the previous song's teardown settle. The
            // pause after NextSinger lets the song play before EndSong.
            QTest::qWait(300);
            paints = 0;
            QElapsedTimer clock;
            clock.start();
            host.window->NextSinger();
            // Both waits share one clock started before NextSinger, so the sound figure is time
            // from the request too, not from the picture.
            hostPicture.push_back(WaitFor(clock, [&] { return paints > 0; }));
            hostSound.push_back(
                WaitFor(clock, [&] { return host.window->Player().PositionMs() > 0; }));
            QTest::qWait(300);
            host.window->EndSong();
        }
    }
    audio::AudioEngine audio;
    audio.Initialise();
    BareHost bare;
    engine::Transport transport(audio, bare, nullptr);
    for (const std::string& zip : zips) {
        QTest::qWait(300);
        bare.paints = 0;
        QElapsedTimer clock;
        clock.start();
        transport.OpenTrack(zip);
        // The bare transport has nothing else driving it, so each poll of a wait calls Tick once.
        // It returns true so that only the second test decides.
        const auto tick = [&] {
            transport.Tick();
            return true;
        };
        peerPicture.push_back(WaitFor(clock, [&] { return tick() && bare.paints > 0; }));
        peerSound.push_back(WaitFor(clock, [&] { return tick() && transport.GetPlayerPos() > 0; }));
        transport.CloseTrack();
    }
    Report("next_to_first_sound_ms", hostSound);
    Report("next_to_first_picture_ms", hostPicture);
    Report("peer_open_to_first_sound_ms", peerSound);
    Report("peer_open_to_first_picture_ms", peerPicture);
    return 0;
}

// Finds the search box by its object name "search"; without it the run ends with 1.
int Search(const std::string& libraryPath, const std::string& words) {
    Host host(libraryPath);
    auto* box = host.window->findChild<QLineEdit*>(QStringLiteral("search"));
    if (box == nullptr) {
        std::fprintf(stderr, "bench_host: the window has no search box\n");
        return 1;
    }
    std::vector<double> window, peer;
    for (int round = 0; round < 5; ++round) {
        // Clearing and then running events keeps the clear's own search out of the first
        // keystroke's time.
        box->clear();
        QCoreApplication::processEvents();
        for (const char c : words) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(box, c);
            // Shown: the results' view has laid out and painted.
            QCoreApplication::processEvents();
            // The time covers the click plus one processEvents pass, so only work that ran in that
            // pass is counted.
            window.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    // The peer uses the same result limit as the window. Its results are discarded, so only the
    // query time is measured, over every prefix of WORDS in five rounds.
    library::SearchOptions options;
    options.limit = host::HostWindow::SearchResultsShown;
    for (int round = 0; round < 5; ++round) {
        for (std::size_t n = 1; n <= words.size(); ++n) {
            QElapsedTimer clock;
            clock.start();
            host.library.Search(words.substr(0, n), options);
            peer.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    Report("keystroke_to_results_ms", window);
    Report("peer_library_search_ms", peer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication and before any AudioEngine initialises, so SDL picks the dummy
    // output.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // "next" needs at least one zip and "search" needs the library and at least one word. The
    // words are joined with single spaces.
    if (arguments.size() >= 2 && arguments[0] == "next") {
        return Next({arguments.begin() + 1, arguments.end()});
    }
    if (arguments.size() >= 3 && arguments[0] == "search") {
        std::string words;
        for (std::size_t n = 2; n < arguments.size(); ++n) {
            words += (n > 2 ? " " : "") + arguments[n];
        }
        return Search(arguments[1], words);
    }
    std::fprintf(stderr, "usage: bench_host next ZIP... | search LIBRARY.db WORDS...\n");
    return 1;
}

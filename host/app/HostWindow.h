#pragma once
// The host's window: the library search with results as the host types, the singers in
// rotation order with the next one marked and each one's wait, the chosen singer's queue
// (dragged or moved by keys), and what plays now with its position, key and speed. At home
// there are no singers: one queue. The singer screen shows the song's picture, and "Up next"
// between songs. Everything is kept in the show at every change, so a restart goes on where
// the night was.

#include <QMainWindow>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "host/app/HostModels.h"
#include "host/app/RequestsPanel.h"
#include "host/app/SingerScreen.h"
#include "host/app/SongPlayer.h"
#include "host/control/ControlMessage.h"
#include "host/requests/RequestBook.h"
#include "host/requests/RequestService.h"
#include "host/show/Show.h"
#include "host/sound/BreakMusic.h"
#include "host/sound/LoudnessQueue.h"
#include "library/Library.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QAction;
class QActionGroup;
class QMenu;

namespace host {

class HostWindow final : public QMainWindow {
    Q_OBJECT

public:
    // `breakAudio` plays the break music (a second output of the same device).
    HostWindow(library::Library& library, show::Show& show, audio::AudioPlayer& audio,
               audio::AudioPlayer& breakAudio, QSettings& settings);
    ~HostWindow() override;

    // Shows both windows and picks up a song that was playing when the host last ended.
    void Start();
    // A request from outside (the control socket); the answer is sent back as it is.
    control::ControlReply Handle(const control::ControlRequest& request);
    // Files dropped on the window or given on the command line join the chosen queue.
    void QueueFiles(const QStringList& paths);

    // The best results shown for what is typed: two screens full; typing more narrows them,
    // and a longer list would cost every keystroke its time in a large library.
    static constexpr int SearchResultsShown = 60;
    // Where the phones' requests are taken unless the host says otherwise: every interface.
    static constexpr const char* DefaultRequestsAddress = "0.0.0.0:8080";

    SingerScreen& Screen() { return *singerScreen_; }
    SongPlayer& Player() { return *player_; }
    hostsound::BreakMusic& Music() { return breakMusic_; }
    // Where the break music comes from; empty: none.
    void SetBreakFolder(const QString& folder);
    void SetLevelling(bool on);
    // Whether the break music's output could be opened (by default it could).
    void SetBreakOutput(bool available);
    // The songs singers ask for from their phones; approved ones join their singer's queue.
    requests::RequestBook& Requests() { return requestBook_; }
    RequestsPanel& RequestsList() { return *requestsPanel_; }
    // Takes requests from phones at `where` ("ADDRESS:PORT", "[IPV6]:PORT" or a port); an
    // empty string, or why not (the requests stay as they were). `remember` keeps it on, at
    // that address, for the next start.
    QString StartRequests(const QString& where, bool remember);
    void StopRequests();
    // The page's address for phones; empty while requests are off.
    QString RequestsAddress() const;

    // The commands of the window, also for tests.
    void NextSinger();
    void PauseOrResume();
    void EndSong();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* BuildSearch();
    QWidget* BuildRotation();
    QWidget* BuildQueue();
    QWidget* BuildNowPlaying();
    void BuildMenus();
    void BuildScreenMenu(QMenu* menu);

    void Search(const QString& text);
    void QueueResult(int row);
    void QueueSong(const show::SongRef& song);
    std::int64_t ChosenSinger() const;
    void ChooseSinger(std::int64_t singerId);

    void AddSinger();
    void RemoveSinger();
    void ToggleHeld();
    void MoveSinger(int by);
    void RemoveSong();
    void MoveSong(int by);
    void ChangeKey(int by);

    void Refresh();
    void RefreshNowPlaying();
    void ShowUpNext();
    void OnSongEnded();
    void OnPosition(int milliseconds, int lengthMs, bool playing);
    // Opens the song's track and plays it from `startMs`; false, with the reason said, when
    // it does not open.
    bool OpenSong(const show::QueuedSong& entry, int startMs);
    // The show's song is playing: break music off, its gain, its end, the singer screen.
    void SongStarted();
    void SetMode(show::Mode mode);
    void SetPolicy(show::Policy policy);
    void NewNight();
    void ExportHistory();
    void AddLibraryFolder();
    void SetMessage();
    void SetBackground();
    void Say(const QString& text);
    void ChooseBreakFolder();
    // The break music fades in when a song has ended and out when the next one starts.
    void StartBreakMusic();
    void StopBreakMusic();
    void OnSoundTimer();
    // Measures that came back from the loudness queue.
    void OnLoudness();
    // The gain of a file measured, or nullopt (it is queued to be measured).
    std::optional<double> GainOf(const std::string& path);
    bool Levelling() const;
    // Finds where the song playing really ends (its trailing silence cut), off this thread.
    void FindSongEnd();
    // Runs a change of the show; a refusal is shown, not thrown.
    bool Change(const std::function<void()>& change);
    // The request book changed (on any thread; called here on the window's): approved
    // requests join their singer's queue, and the list shows the book again.
    void OnRequestsChanged();
    void BuildRequestsMenu();
    void ChooseRequestsAddress();

    library::Library& library_;
    show::Show& show_;
    QSettings& settings_;
    SongPlayer* player_;
    hostsound::BreakMusic breakMusic_;
    std::unique_ptr<hostsound::LoudnessQueue> loudness_;
    std::map<std::string, double> gains_;
    std::unique_ptr<SingerScreen> singerScreen_;
    requests::RequestBook requestBook_;
    std::unique_ptr<requests::RequestService> phones_;  // while requests are on

    QLineEdit* search_ = nullptr;
    QTableView* results_ = nullptr;
    SearchResultsModel* resultsModel_ = nullptr;
    QWidget* rotationPanel_ = nullptr;
    QTableView* singers_ = nullptr;
    RotationModel* rotationModel_ = nullptr;
    QLabel* queueTitle_ = nullptr;
    QTableView* queue_ = nullptr;
    QueueModel* queueModel_ = nullptr;
    QLabel* nowPlaying_ = nullptr;
    QLabel* position_ = nullptr;
    QSpinBox* key_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QLabel* upNextLabel_ = nullptr;
    QLabel* breakLabel_ = nullptr;
    QAction* breakAction_ = nullptr;
    QAction* levelAction_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QActionGroup* modeGroup_ = nullptr;
    QActionGroup* policyGroup_ = nullptr;
    QAction* requestsAction_ = nullptr;
    RequestsPanel* requestsPanel_ = nullptr;

    std::int64_t chosenSinger_ = 0;
    QTimer savePosition_;
    QTimer waits_;
    QTimer soundTimer_;
    bool refreshing_ = false;
    bool breakOutput_ = true;
    std::uint64_t songNumber_ = 0;  // counts songs started: a late song end is dropped
    std::jthread songEnd_;          // last: it joins before anything it reports to goes
};

}  // namespace host

#pragma once
// The screen for the room. During a song it shows the CD+G picture exactly as the player
// draws it; between songs, "Up next": the next singer and song, the one after, the host's
// message, over an optional background picture. Full screen on the screen the host picks,
// when there is another one for the host's window; it follows that screen when it is
// unplugged (to a window on what is left) and plugged back (full screen again). With one
// screen it is a window the host can move.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "cdg/DisplayState.h"
#include "host/requests/QrCode.h"

class QPainter;
class QStackedLayout;

namespace player {
class PictureArea;
}

namespace host {

struct UpNext {
    QString singer;  // empty: nobody has a song
    QString song;    // "Artist – Title"
    QString thenSinger;
    QString message;
    QString requestsAddress;  // the phones' request page, shown with its QR code; empty: off
};

class UpNextView final : public QWidget {
    Q_OBJECT

public:
    explicit UpNextView(QWidget* parent);
    void SetUpNext(const UpNext& upNext);
    void SetBackground(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The request page's code, beside the names, with its address under it.
    void PaintRequests(QPainter& painter, const QRect& box);

    UpNext upNext_;
    QImage background_;
    std::optional<requests::QrCode> code_;  // of upNext_.requestsAddress
};

class SingerScreen final : public QWidget {
    Q_OBJECT

public:
    explicit SingerScreen(const cdg::DisplayState& display);

    void ShowPicture();
    void ShowUpNext(const UpNext& upNext);
    bool ShowsPicture() const;
    void RepaintPicture();
    // A background picture for "Up next"; false when it cannot be read.
    bool SetBackground(const QString& path);

    // The screen to fill, by name (empty: the one that is not the host's, if any).
    void SetScreenName(const QString& name);
    const QString& ScreenName() const { return screenName_; }
    // Puts the window where it belongs now: full screen on the chosen screen when it is
    // there and is not the only one, else a window.
    void Place();
    // The host's window: the singer screen avoids its screen when it picks one itself.
    void SetHostWindow(QWidget* window) { hostWindow_ = window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScreen* ChosenScreen() const;

    QStackedLayout* stack_;
    player::PictureArea* picture_;
    UpNextView* upNext_;
    QString screenName_;
    QWidget* hostWindow_ = nullptr;
    bool placedFullScreen_ = false;
};

}  // namespace host

#pragma once
// The player's time display: minutes and seconds in four picture digits between two caps,
// or one of two title pictures while no time is shown.

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

namespace widgets {

class ctlTicker : public QWidget {
    Q_OBJECT
public:
    // Geometry of the display, in logical pixels.
    static constexpr int DisplayWidth = 69;
    static constexpr int DisplayHeight = 24;
    static constexpr int DigitWidth = 13;
    static constexpr int CapWidth = 5;
    static constexpr int ColonWidth = 7;
    static constexpr int ColonX = 31;
    static constexpr int RightCapX = 64;
    // Slot 0 is the units of the seconds, slot 3 the tens of the minutes.
    static constexpr std::array<int, 4> SlotX = {51, 38, 18, 5};

    // What the display shows.
    enum class Face { Idle, Opening, Time };

    // Supplies the pictures by name at a logical size and device pixel ratio: "digit0" to
    // "digit9" (13 x 24), "capLeft", "capRight" (5 x 24), "colon" (7 x 24), "titleIdle" and
    // "titleOpening" (69 x 24). A null picture falls back to plain drawing.
    using PictureSource = std::function<QPixmap(const QString& name, QSize size, qreal dpr)>;

    explicit ctlTicker(QWidget* parent = nullptr);

    void SetPictureSource(PictureSource source);

    // Seconds is the playing position in whole seconds, or -1 while a track is being opened.
    // 0 while not playing shows the idle title. Calls with the values of the previous call
    // change nothing.
    void SetTicker(int seconds, bool playing);

    Face CurrentFace() const { return face_; }
    // The four digits shown, slot 0 (seconds units) to slot 3 (minutes tens).
    std::array<int, 4> Digits() const { return digits_; }
    // The time as shown, "mm:ss", or empty while a title is shown.
    QString Text() const;
    // How many times SetTicker changed what is shown (for checks that nothing repaints).
    int Changes() const { return changes_; }

    QSize sizeHint() const override { return {DisplayWidth, DisplayHeight}; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap Cached(const QString& name, QSize size, qreal dpr);

    PictureSource source_;
    QHash<QString, QPixmap> cache_;
    qreal cacheDpr_ = 0;
    int lastSeconds_ = -999;
    bool lastPlaying_ = false;
    Face face_ = Face::Idle;
    std::array<int, 4> digits_ = {0, 0, 0, 0};
    int changes_ = 0;
};

}  // namespace widgets

#pragma once
// The live spectrum of what is being heard, as bars, for the options window.

#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/audio/AudioPlayer.h"

namespace player {

class SpectrumView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int Bands = 40;
    SpectrumView(audio::AudioPlayer& player, QWidget* parent);
    // Starts the bars moving again (when shown) once a sound plays; they stop by themselves
    // when the sound stops and they have fallen.
    void Wake();

signals:
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    audio::AudioPlayer& player_;
    QTimer timer_;
    std::vector<float> levels_;
    std::vector<float> peaks_;
};

}  // namespace player

#pragma once
// The repeat of a held step button: the first repeat after 325 ms, each following one 100 ms
// sooner than the last, down to every 25 ms. A short click never reaches the first repeat.

#include <QObject>
#include <QTimer>

namespace widgets {

class SpinRepeater : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstDelay = 325;
    static constexpr int kShortening = 100;
    static constexpr int kFastest = 25;

    explicit SpinRepeater(QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }
    // The wait before the next repeat.
    int Interval() const { return timer_.interval(); }
    // One timer tick: shortens the wait, then raises Step. Public so tests can drive it.
    void Tick();

signals:
    void Step();

private:
    QTimer timer_;
};

}  // namespace widgets

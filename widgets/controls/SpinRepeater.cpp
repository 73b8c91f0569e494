/*
 * Repeats Step from one timer: Start restarts it at 325 ms, and each Tick shortens the wait.
 */
#include "widgets/controls/SpinRepeater.h"

namespace widgets {

SpinRepeater::SpinRepeater(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &SpinRepeater::Tick);
}

void SpinRepeater::Start() {
    timer_.start(kFirstDelay);
}

void SpinRepeater::Stop() {
    timer_.stop();
}

// Waits go 325, 225, 125, 25, then stay at 25.
void SpinRepeater::Tick() {
    if (timer_.interval() > kFastest) {
        timer_.setInterval(timer_.interval() - kShortening);
    }
    emit Step();
}

}  // namespace widgets

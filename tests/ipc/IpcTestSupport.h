#pragma once
// Helpers shared by the ipc tests.

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <ostream>

// A program title no other test or running player uses.
inline QString UniqueTitle() {
    static std::atomic<int> counter{0};
    return QStringLiteral("Glowsmith CDG Player test %1 %2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

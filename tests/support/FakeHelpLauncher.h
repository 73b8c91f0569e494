#pragma once
// A stand-in for the desktop's browser launcher: a script that notes each file it is handed
// and ends with the exit code asked for; and the message the help shows when it fails.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <string>

#include "tests/support/TestFiles.h"
#include "widgets/help/HelpPages.h"

namespace testing_support {

class FakeHelpLauncher {
public:
    // exitCode -1: no launcher at all (the path names nothing).
    explicit FakeHelpLauncher(int exitCode = 0) {
        const QString script = QString::fromStdString(dir_.File("launcher"));
        log_ = QString::fromStdString(dir_.File("opened"));
        if (exitCode >= 0) {
            QFile file(script);
            file.open(QIODevice::WriteOnly);
            file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                           .arg(log_)
                           .arg(exitCode)
                           .toUtf8());
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        widgets::SetHelpLauncher(script);
    }
    ~FakeHelpLauncher() { widgets::SetHelpLauncher(QStringLiteral("xdg-open")); }
    FakeHelpLauncher(const FakeHelpLauncher&) = delete;
    FakeHelpLauncher& operator=(const FakeHelpLauncher&) = delete;

    // The files handed over so far, waiting up to a few seconds until there are `atLeast`.
    QStringList Opened(int atLeast = 1) const {
        QStringList opened;
        (void)QTest::qWaitFor(
            [&] {
                opened = Read();
                return opened.size() >= atLeast;
            },
            5000);
        return opened;
    }

private:
    QStringList Read() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TempDir dir_;
    QString log_;
};

// The text of the message box the help shows (waiting for it a few seconds), closed; empty
// when none comes.
inline QString TakeHelpMessage(int waitMs = 5000) {
    QMessageBox* found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box != nullptr && box->isVisible()) {
                    found = box;
                }
            }
            return found != nullptr;
        },
        waitMs);
    if (found == nullptr) {
        return {};
    }
    const QString text = found->text();
    found->close();
    return text;
}

}  // namespace testing_support

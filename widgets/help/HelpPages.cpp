/*
 * Finds the help folder and the page for a section, and opens that page through a launcher program
 * without waiting for it. ShowHelp first checks that index.html exists. It then starts the
 * launcher in a parentless QProcess with all three streams on the null device. The process's error
 * and finished handlers either show a warning box through Tell or just delete the process. The
 * launcher program is process-wide state held in Launcher(), which SetHelpLauncher replaces for
 * every later call.
 */
#include "widgets/help/HelpPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

#include "common/InstallLayout.h"

namespace widgets {

namespace {

// A launcher that fails later than this has started a browser that has since ended; what it
// says then is the browser's business.
constexpr qint64 WatchMs = 15000;

// One program for the whole process, created on first use; a reference is returned so
// SetHelpLauncher can overwrite it in place.
QString& Launcher() {
    static QString program = QStringLiteral("xdg-open");
    return program;
}

// cleanPath folds the doubled slash that HelpFolder's trailing "/" leaves, e.g. "/x/help/" gives
// "/x/help/index.html".
QString IndexPath(const QString& helpFolder) {
    return QDir::cleanPath(helpFolder + QStringLiteral("/index.html"));
}

// The box is opened rather than exec'd, so the caller is not blocked, and it deletes itself when
// closed. It is window-modal over an owner and application-modal without one.
void Tell(QWidget* owner, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the path can be copied
    box->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

}  // namespace

QString HelpFolder() {
    const std::filesystem::path folder = common::SharedDataFolder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(), "help");
    return QFile::decodeName(folder.c_str()) + QLatin1Char('/');
}

// A section with no file under sections/ falls back to the index instead of failing.
QString HelpPage(const QString& helpFolder, const QString& section) {
    if (!section.isEmpty()) {
        const QString page =
            QDir::cleanPath(helpFolder + QStringLiteral("/sections/") + section + ".html");
        if (QFileInfo(page).isFile()) {
            return page;
        }
    }
    return IndexPath(helpFolder);
}

void SetHelpLauncher(const QString& program) {
    Launcher() = program;
}

QString HelpMissingText(const QString& helpFolder) {
    return QStringLiteral("The help could not be found. It belongs in the file\n%1")
        .arg(IndexPath(helpFolder));
}

QString NoBrowserText(const QString& helpFolder) {
    return QStringLiteral(
               "No web browser could be started to show the help. Open this file in a "
               "browser to read it:\n%1")
        .arg(IndexPath(helpFolder));
}

void ShowHelp(QWidget* owner, const QString& title, const QString& helpFolder,
              const QString& section) {
    // Only index.html is checked here; a section without a page is covered by HelpPage's fallback.
    if (!QFileInfo(IndexPath(helpFolder)).isFile()) {
        Tell(owner, title, HelpMissingText(helpFolder));
        return;
    }
    // Without a parent: a launcher may wait for the browser it started, and the browser
    // must outlive this program. The process object goes when the launcher ends.
    auto* launcher = new QProcess();
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    // The owner may be destroyed before the launcher reports; the QPointer then yields null and
    // the box becomes application-modal.
    const QPointer<QWidget> guard(owner);
    QElapsedTimer started;
    started.start();
    // Shared by both handlers: it reports the failure and schedules the process object for
    // deletion.
    const auto failed = [guard, title, helpFolder, launcher] {
        Tell(guard.data(), title, NoBrowserText(helpFolder));
        launcher->deleteLater();
    };
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [failed](QProcess::ProcessError error) {
                         // Other error kinds are left to the finished handler, which decides from
                         // the exit status and the time taken.
                         if (error == QProcess::FailedToStart) {
                             failed();
                         }
                     });
    QObject::connect(
        launcher, &QProcess::finished, launcher,
        [failed, started, launcher](int code, QProcess::ExitStatus status) {
            // A crash or a non-zero exit within WatchMs counts as no browser. For example, exit
            // code 3 after 2 s is reported, while the same exit after 20 s only deletes the
            // process.
            if ((status != QProcess::NormalExit || code != 0) && started.elapsed() < WatchMs) {
                failed();
            } else {
                launcher->deleteLater();
            }
        });
    // Returns straight after starting; the outcome arrives later through the handlers above.
    launcher->start(Launcher(), {HelpPage(helpFolder, section)});
}

}  // namespace widgets

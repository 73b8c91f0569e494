// "Build": the options once more, the output chosen, the track built on a worker thread
// with the progress window, what the build reports, then the offer to play what was built.

#include <QDir>
#include <QFileInfo>

#include "author/app/AuthorShell.h"
#include "author/app/TabMessages.h"
#include "author/app/lyrics/LyricsPanel.h"
#include "author/app/lyrics/frmLyricsOptions.h"
#include "author/app/progress/LongWork.h"
#include "author/lyrics/BuildProgress.h"
#include "author/lyrics/LyricsTrack.h"
#include "author/lyrics/TrackFiles.h"
#include "cdg/BinaryFile.h"
#include "cdg/PackTime.h"
#include "cdg/Refused.h"

namespace author {
namespace {

// Each entry is a caption and a pattern joined by "|". The zip entry comes first, matching the
// ".zip" start name built below.
const QString OutputFilter =
    QStringLiteral("Karaoke Zip (*.zip)|*.zip|CD+G and Sound (*.cdg)|*.cdg|BIN (*.bin)|*.bin");

// The lyrics build's report shown in the progress window.
class BuildReporter final : public lyrics::BuildProgress {
public:
    // Holds only a reference to the progress, so it lives inside the work lambda for exactly as
    // long as the progress it reports to.
    explicit BuildReporter(WorkProgress& progress) : progress_(progress) {}
    void Stage(std::string_view label) override { progress_.ShowSource(label); }
    void SetRange(std::int64_t first, std::int64_t last) override {
        progress_.SetRange(first, last);
    }
    void SetValue(std::int64_t value) override { progress_.SetValue(value); }

private:
    WorkProgress& progress_;
};

// The report, the late syllables (the first few) and the question.
QString PlayQuestion(const lyrics::BuildReport& report) {
    // At most eight late syllables are listed; for example, 11 late gives eight lines and then
    // "... and 3 more". Warnings below are never cut short.
    constexpr std::size_t ShownLate = 8;
    QString text = QString::fromStdString(lyrics::ReportLine(report));
    text += QStringLiteral("\nLength : %1")
                .arg(QString::fromStdString(cdg::PackTimeText(report.packs, "xyz")));
    const std::vector<std::string> late = lyrics::LateLines(report);
    for (std::size_t i = 0; i < late.size() && i < ShownLate; ++i) {
        text += QLatin1Char('\n') + QString::fromStdString(late[i]);
    }
    if (late.size() > ShownLate) {
        text += QStringLiteral("\n... and %1 more").arg(late.size() - ShownLate);
    }
    for (const std::string& warning : report.warnings) {
        text += QLatin1Char('\n') + QString::fromStdString(warning);
    }
    return text + QStringLiteral("\n\nDo you wish to play this track?");
}

}  // namespace

void LyricsPanel::BuildTrack() {
    // Typing still waiting for its pause is taken first, so the build sees the text as shown;
    // timing and playback stop before any dialog.
    TakeText();
    StopTiming();
    StopPlaying();
    try {
        // A song that can't be built ends here with the refusal's messages, before any options or
        // file question is asked.
        lyrics::CheckBuildable(project_.song);
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return;
    }
    // Building needs the sound, so an empty sound path stops the build with a hint instead of
    // asking for options.
    if (project_.sound.empty()) {
        ShowMessage(shell_.Window(),
                    QStringLiteral("Choose the song's audio with Sound... before building."));
        return;
    }
    // Cancelling the options dialog ends the build; accepting it records the options as an
    // undoable edit.
    if (!AskOptions(frmLyricsOptions::Purpose::Build)) {
        return;
    }

    // The start name is the document's folder and base name with ".zip"; for example, /songs/a.gsl
    // gives /songs/a.zip. It stays empty for a document never saved.
    QString start;
    if (!document_.Path().isEmpty()) {
        const QFileInfo info(document_.Path());
        start = info.dir().filePath(info.completeBaseName() + QStringLiteral(".zip"));
    }
    const QString output = shell_.ShowFileDialog(QStringLiteral("SAVE"), OutputFilter,
                                                 QStringLiteral("Build Karaoke Track"), start);
    if (output.isEmpty()) {
        return;
    }
    // The worker builds from its own copy while the window keeps painting this one.
    const lyrics::LyricsProject project = project_;
    lyrics::BuildReport report;
    try {
        // The report is filled through the reference capture, so it is only read after RunLongWork
        // returns without throwing.
        RunLongWork(shell_.Window(), [&](WorkProgress& progress) {
            BuildReporter reporter(progress);
            report = lyrics::BuildLyricsFiles(project.song, project.style, project.sound,
                                              output.toStdString(), &reporter);
        });
    } catch (const cdg::Refused& refused) {
        ShowMessages(refused.Messages());
        return;
    } catch (const cdg::FileError& error) {
        ShowMessage(shell_.Window(), QString::fromLocal8Bit(cdg::MessageWithPath(error)));
        return;
    }
    // The status line keeps the short report after the question closes.
    ShowStatus(QString::fromStdString(lyrics::ReportLine(report)));
    if (AskOkCancel(shell_.Window(), PlayQuestion(report))) {
        shell_.LaunchPlayer(output);
    }
}

}  // namespace author

#pragma once
// What the Slides tab's tests share: a shell around the tab that answers its dialogs from a
// script and records what the tab asked of it, answers for message boxes, popup menus and
// the effect chooser while they are open, and image files made with ImageMagick.

#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "author/app/AuthorShell.h"
#include "author/app/slides/SlidesPanel.h"
#include "tests/support/TestFiles.h"

namespace slides_tests {

// The effects folder the build writes the library into.
QString EffectsFolder();

class FakeShell final : public author::AuthorShell {
public:
    FakeShell();
    ~FakeShell() override;

    QWidget* Window() override { return window_.get(); }
    const author::AppFolders& Folders() const override { return folders_; }
    author::AuthorSettings& Settings() override { return settings_; }
    QString ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                           const QString& startName, int filterIndex) override;
    std::int64_t ChooseColour(cdg::ColourValue colour, bool cdgMode) override;
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    void LaunchPlayer(const QString& file) override { launched.push_back(file); }
    void SwitchTab(const QString& name) override { switchedTo.push_back(name); }
    QWidget* CreateTimeEdit(QWidget* parent) override;
    void EditPaletteInTracks(const author::Colours16& colours) override { editedPalette = colours; }
    void ApplyPaletteToSlides(const author::Colours16&) override {}
    cdg::PaletteList TrackPalettes() const override { return {}; }

    // The next answers of the file dialogs ("" cancels); what each dialog was asked.
    std::deque<QString> fileAnswers;
    struct Asked {
        QString mode, filter, title, startName;
        int filterIndex = 0;
    };
    std::vector<Asked> asked;
    std::int64_t colourAnswer = -1;
    std::vector<QString> launched;
    std::vector<QString> switchedTo;
    std::optional<author::Colours16> editedPalette;

private:
    std::unique_ptr<QWidget> window_;
    author::AppFolders folders_;
    author::AuthorSettings settings_;
};

// A shell with the Slides tab on its window, shown.
struct SlidesTab {
    SlidesTab();
    FakeShell shell;
    author::SlidesPanel* panel = nullptr;
};

// While alive, answers every message box that opens: records it and presses `button`.
class MessageAnswers {
public:
    struct Message {
        QString title;
        QString text;
        int icon = 0;
    };
    explicit MessageAnswers(int button = 0x00000400 /* QMessageBox::Ok */);
    std::vector<Message> messages;

private:
    QTimer timer_;
};

// While alive, picks row `row` (from 1) of every popup menu that opens.
class MenuAnswer {
public:
    explicit MenuAnswer(int row);
    int shown = 0;

private:
    QTimer timer_;
};

// While alive, runs `action` once on a top-level window of type T once it is shown.
template <typename T>
class WindowAnswer {
public:
    explicit WindowAnswer(std::function<void(T&)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }
    bool done = false;

private:
    void Look();
    std::function<void(T&)> action_;
    QTimer timer_;
};

// Image files for slides, made by ImageMagick's convert; false when it is not there.
bool Convert(const std::vector<std::string>& args);

// Runs pending events for about `ms` milliseconds.
void Wait(int ms);

}  // namespace slides_tests

#include <QApplication>

template <typename T>
void slides_tests::WindowAnswer<T>::Look() {
    if (done) {
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window != nullptr && window->isVisible()) {
            done = true;
            timer_.stop();
            action_(*window);
            return;
        }
    }
}

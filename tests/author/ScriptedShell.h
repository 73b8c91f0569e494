#pragma once
// A main window for one tab at a time: the dialogs answer what the test queued and record
// how they were asked, the player launch is recorded, the time control is the real one made
// by its class name; and every message box shown meanwhile is recorded and answered.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "author/app/AuthorShell.h"
#include "timeedit/TimeEditCalls.h"
#include "widgets/components/ComponentRegistry.h"

namespace testing_support {

class ScriptedShell : public author::AuthorShell {
public:
    struct DialogCall {
        QString mode, filter, title, startName;
        int filterIndex = 1;
    };

    QWidget* Window() override { return &window; }
    const author::AppFolders& Folders() const override { return folders; }
    author::AuthorSettings& Settings() override { return settings; }
    QString ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                           const QString& startName, int filterIndex) override {
        dialogs.push_back({mode, filter, title, startName, filterIndex});
        return Next(answers);
    }
    std::int64_t ChooseColour(cdg::ColourValue, bool) override { return -1; }
    QString BrowseForFolder(const QString& title, const QString& startFolder) override {
        dialogs.push_back({QStringLiteral("FOLDER"), QString(), title, startFolder, 0});
        return Next(folderAnswers);
    }
    void LaunchPlayer(const QString& file) override { launched.push_back(file); }
    void SwitchTab(const QString&) override {}
    QWidget* CreateTimeEdit(QWidget* parent) override {
        return components::ComponentRegistry::Instance()
            .Create(QString::fromLatin1(timeedit::kClassName), parent)
            .widget;
    }
    void EditPaletteInTracks(const author::Colours16&) override {}
    void ApplyPaletteToSlides(const author::Colours16&) override {}
    cdg::PaletteList TrackPalettes() const override { return palettes; }

    QWidget window;
    author::AppFolders folders;
    author::AuthorSettings settings;
    // What the next file dialogs and folder browsers return; "" (or none left) cancels.
    std::deque<QString> answers;
    std::deque<QString> folderAnswers;
    std::vector<DialogCall> dialogs;
    std::vector<QString> launched;
    cdg::PaletteList palettes;

private:
    static QString Next(std::deque<QString>& queue) {
        if (queue.empty()) {
            return {};
        }
        QString answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Records every message box shown while it lives and presses `answer` on it.
class MessageBoxes {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    explicit MessageBoxes(QMessageBox::StandardButton answerWith = QMessageBox::Ok)
        : answer(answerWith) {
        timer_.callOnTimeout([this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible()) {
                    continue;
                }
                shown.push_back({box->icon(), box->windowTitle(), box->text()});
                if (QAbstractButton* button = box->button(answer)) {
                    button->click();
                } else {
                    box->reject();
                }
            }
        });
        timer_.start(5);
    }

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const Shown& box : shown) {
            texts.push_back(box.text);
        }
        return texts;
    }

    QMessageBox::StandardButton answer;
    std::vector<Shown> shown;

private:
    QTimer timer_;
};

}  // namespace testing_support

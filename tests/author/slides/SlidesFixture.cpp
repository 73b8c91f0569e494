#include "tests/author/slides/SlidesFixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include "common/SettingsPaths.h"
#include "widgets/components/ComponentRegistry.h"
#include "widgets/skin/frmMenus.h"

namespace slides_tests {

QString EffectsFolder() {
    return QStringLiteral(GS_BIN_DIR "/FX/");
}

FakeShell::FakeShell() : window_(std::make_unique<QWidget>()) {
    common::CreateSettingsFolder();
    // CreateSettingsFolder is called before the settings folder's path is stored in the list.
    folders_ = {QStringLiteral(GS_BIN_DIR "/"), common::SettingsFolder(), EffectsFolder(),
                QStringLiteral(GS_BIN_DIR "/help/")};
    window_->resize(660, 440);
}

FakeShell::~FakeShell() = default;

QString FakeShell::ShowFileDialog(const QString& mode, const QString& filter, const QString& title,
                                  const QString& startName, int filterIndex) {
    // Every request is recorded, even when no answer is queued. An empty queue returns an empty
    // string, which cancels the dialog.
    asked.push_back({mode, filter, title, startName, filterIndex});
    if (fileAnswers.empty()) {
        return {};
    }
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::int64_t FakeShell::ChooseColour(cdg::ColourValue, bool) {
    return colourAnswer;
}

QWidget* FakeShell::CreateTimeEdit(QWidget* parent) {
    return components::ComponentRegistry::Instance()
        .Create(QStringLiteral("TimeEditGS.TimeEdit"), parent)
        .widget;
}

SlidesTab::SlidesTab() {
    panel = new author::SlidesPanel(shell, shell.Window());
    panel->setGeometry(0, 0, 644, 424);
    shell.Window()->show();
}

MessageAnswers::MessageAnswers(int button) {
    QObject::connect(&timer_, &QTimer::timeout, [this, button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            // Each visible box is recorded before it is answered. If the box lacks the requested
            // button, reject is used instead, so the box still closes rather than leaving the test
            // waiting.
            messages.push_back({box->windowTitle(), box->text(), static_cast<int>(box->icon())});
            QAbstractButton* pressed =
                box->button(static_cast<QMessageBox::StandardButton>(button));
            if (pressed != nullptr) {
                pressed->click();
            } else {
                box->reject();
            }
        }
    });
    timer_.start(10);
}

MenuAnswer::MenuAnswer(int row) {
    QObject::connect(&timer_, &QTimer::timeout, [this, row] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<widgets::frmMenus*>(widget);
            // Finished menus are skipped so that one still visible after its click is neither
            // clicked again nor counted twice in shown.
            if (menu == nullptr || !menu->isVisible() || menu->IsFinished()) {
                continue;
            }
            ++shown;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->RowRect(row).center());
        }
    });
    timer_.start(10);
}

bool Convert(const std::vector<std::string>& args) {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // An empty result from findExecutable means convert is not on the PATH, and false is returned
    // without running anything.
    return !convert.isEmpty() && testing_support::Run(convert.toStdString(), args).exitCode == 0;
}

void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        // The 5 ms cap on each processEvents call keeps every pass short, so the elapsed check
        // runs often while the answering timers fire.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace slides_tests

#pragma once
// The message boxes of the tabs: modal, owned by the main window, the program's name as
// their title unless they have one of their own, and a busy pointer for work done on the
// window's thread.

#include <QMessageBox>
#include <QString>
#include <string>
#include <vector>

namespace author {

inline constexpr const char* MessageTitle = "Glowsmith Classic";

// A failure the user must see: a fixed text, a warning icon and OK.
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning,
                 const QString& title = {});
// Each message of a refusal in its own box, in order.
void ShowMessages(QWidget* owner, const std::vector<std::string>& messages,
                  const QString& title = {});
// A question with OK and Cancel; true for OK.
bool AskOkCancel(QWidget* owner, const QString& text, const QString& title = {});

// The hourglass pointer while it lives.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace author

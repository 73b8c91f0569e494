#pragma once
// Answers an open Qt file dialog (our own widgets, not the desktop's) as a user typing a
// name would. QFileDialog::selectFile leaves the name box alone once it has the focus, which
// depends on when the window became active; the box is filled here whatever has the focus.

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>

namespace testing_support {

inline void ChooseInFileDialog(QFileDialog& dialog, const QString& path) {
    dialog.selectFile(path);
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        const QFileInfo info(path);
        name->setText(info.isAbsolute() ? info.fileName() : path);
    }
    QMetaObject::invokeMethod(&dialog, "accept");  // protected in QFileDialog
}

}  // namespace testing_support

/*
 * Builds the message boxes that ask before file work, and the count and size texts they show.
 * AskToReplace keeps only the paths that are files, lists each one with its SizeText, and makes
 * Cancel the default. AskToGoOn makes OK the default. Both take their caption from QuestionTitle,
 * which falls back to the application's display name when the caller passes an empty title.
 */
#include "widgets/dialogs/Questions.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>

namespace widgets {

QStringList ExistingFiles(const QStringList& paths) {
    QStringList existing;
    for (const QString& path : paths) {
        // isFile is false for folders and for paths that do not exist, so both are dropped here.
        if (QFileInfo(path).isFile()) {
            existing.append(path);
        }
    }
    return existing;
}

QString QuestionTitle(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

bool AskToReplace(QWidget* owner, const QStringList& paths, const QString& title) {
    const QStringList existing = ExistingFiles(paths);
    // With nothing to replace, no box is shown and the caller may go ahead.
    if (existing.isEmpty()) {
        return true;
    }
    QStringList lines;
    for (const QString& path : existing) {
        // Each line reads like "/work/show.gsx  (980 bytes)": the path, two spaces, then the size
        // in brackets.
        lines.append(path + QStringLiteral("  (") + SizeText(QFileInfo(path).size()) +
                     QLatin1Char(')'));
    }
    // The singular and plural wording depend only on whether exactly one file exists.
    const bool one = existing.size() == 1;
    const QString text = (one ? QStringLiteral("This file already exists:\n")
                              : QStringLiteral("These files already exist:\n")) +
                         lines.join(QLatin1Char('\n')) +
                         (one ? QStringLiteral("\n\nDo you want to replace it?")
                              : QStringLiteral("\n\nDo you want to replace them?"));
    QMessageBox box(QMessageBox::Warning, QuestionTitle(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Replace"));
    // Cancel is the default so that pressing Return keeps the files.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // Closing the box or pressing Escape gives Cancel, which makes this false.
    return box.exec() == QMessageBox::Ok;
}

bool AskToGoOn(QWidget* owner, const QString& text, const QString& action, const QString& title,
               QMessageBox::Icon icon) {
    QMessageBox box(icon, QuestionTitle(title), text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    // An empty action leaves the style's own OK text on the button.
    if (!action.isEmpty()) {
        box.button(QMessageBox::Ok)->setText(action);
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

QString CountText(qint64 count, const QString& one, const QString& many) {
    // Only a count of exactly 1 takes `one`, so 0 and negative counts take `many`: CountText(0,
    // "file", "files") gives "0 files".
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString SizeText(qint64 bytes) {
    // Sizes below 1024 are shown as whole bytes, so 1 gives "1 byte" and 980 gives "980 bytes".
    if (bytes < 1024) {
        return CountText(bytes, QStringLiteral("byte"), QStringLiteral("bytes"));
    }
    // The C locale keeps "." as the decimal point on every system. The traditional format steps by
    // 1024 with one decimal, so 4194304 gives "4.0 MB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace widgets

#pragma once
// The questions and texts of file work that every program asks and shows alike: before a
// file is replaced, before a command changes a file, and how many files and how big.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace widgets {

// The paths that name an existing file, in order (a folder is not one).
QStringList ExistingFiles(const QStringList& paths);

// The question before files are replaced: it names each of `paths` that exists, with its
// size; "Replace" and Cancel, Cancel the default (Return keeps the files). True when none
// exists or the user chose to replace them; nothing is asked when none exists.
bool AskToReplace(QWidget* owner, const QStringList& paths, const QString& title = {});

// A question about a command the user has just asked for: its default button does it
// (`action`, such as "Write", in place of OK), so Return goes on and Escape cancels.
bool AskToGoOn(QWidget* owner, const QString& text, const QString& action,
               const QString& title = {}, QMessageBox::Icon icon = QMessageBox::Question);

// "1 file", "2 files", "0 files": the count and the word that goes with it.
QString CountText(qint64 count, const QString& one, const QString& many);

// A file size as a person reads it: "4.0 MB", "980 bytes".
QString SizeText(qint64 bytes);

// The title of a program's message boxes when the caller gives none.
QString QuestionTitle(const QString& title);

}  // namespace widgets

#include "widgets/dialogs/OpenSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace widgets {

namespace {

// The patterns of one pair, "*.cdg;*.bin" or "*.cdg *.bin", as a list without empty ones.
QStringList SplitPatterns(const QString& patterns) {
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return patterns.split(separators, Qt::SkipEmptyParts);
}

}  // namespace

QStringList NameFiltersFromFilter(const QString& filter) {
    QStringList nameFilters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = SplitPatterns(parts[i + 1]);
        if (patterns.isEmpty()) {
            continue;
        }
        QString description = parts[i].trimmed();
        // "All Files (*.*)" names its patterns already: drop them so they are not shown
        // twice once they are written the way the dialog reads them.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (description.endsWith(QLatin1Char(')')) && open >= 0 &&
            SplitPatterns(description.mid(open + 1).chopped(1)) == patterns) {
            description = description.left(open).trimmed();
        }
        QStringList dialogPatterns;
        for (const QString& pattern : patterns) {
            dialogPatterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        const QString joined = dialogPatterns.join(QLatin1Char(' '));
        nameFilters.append(description.isEmpty()
                               ? joined
                               : description + QStringLiteral(" (") + joined + QLatin1Char(')'));
    }
    return nameFilters;
}

void OpenSaveDialog::Configure(QFileDialog& dialog, bool save) const {
    dialog.setWindowTitle(dialogTitle_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !mustExist_ ? QFileDialog::AnyFile
                       : multiSelect_   ? QFileDialog::ExistingFiles
                                        : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);
    dialog.setDefaultSuffix(save ? defaultExt_ : QString());

    const QStringList nameFilters = NameFiltersFromFilter(filter_);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        const int index =
            filterIndex_ >= 1 && filterIndex_ <= nameFilters.size() ? filterIndex_ : 1;
        dialog.selectNameFilter(nameFilters[index - 1]);
    }

    const QFileInfo name(fileName_);
    if (!initDir_.isEmpty()) {
        dialog.setDirectory(initDir_);
    } else if (!fileName_.isEmpty() && name.isAbsolute()) {
        dialog.setDirectory(name.absolutePath());
    }
    if (!fileName_.isEmpty()) {
        dialog.selectFile(name.isAbsolute() ? name.fileName() : fileName_);
    }
}

bool OpenSaveDialog::ShowOpen(QWidget* owner) {
    return Show(owner, false);
}

bool OpenSaveDialog::ShowSave(QWidget* owner) {
    return Show(owner, true);
}

bool OpenSaveDialog::Show(QWidget* owner, bool save) {
    QFileDialog dialog(owner);
    Configure(dialog, save);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return false;
    }
    fileName_ = chosen.front();
    fileNames_ = chosen;
    return true;
}

QString ShowFileDialog(QWidget* owner, const QString& defaultExt, const QString& filter,
                       const QString& dialogTitle, const QString& fileName, bool save) {
    OpenSaveDialog dialog;
    // A filter given with a closing "|" must not shift the pairs that follow it.
    QString pairs = filter;
    while (pairs.endsWith(QLatin1Char('|'))) {
        pairs.chop(1);
    }
    const QString allFiles = QStringLiteral("All Files (*.*)|*.*");
    dialog.SetFilter(pairs.isEmpty() ? allFiles : pairs + QLatin1Char('|') + allFiles);
    dialog.SetDialogTitle(dialogTitle);
    dialog.SetFileName(fileName);
    dialog.SetDefaultExt(defaultExt);
    const bool chosen = save ? dialog.ShowSave(owner) : dialog.ShowOpen(owner);
    return chosen ? dialog.FileName() : QString();
}

}  // namespace widgets

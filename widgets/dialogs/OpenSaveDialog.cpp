#include "widgets/dialogs/OpenSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

#include "widgets/dialogs/Questions.h"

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

QList<QStringList> FilterExtensions(const QString& filter) {
    QList<QStringList> pairs;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = SplitPatterns(parts[i + 1]);
        if (patterns.isEmpty()) {
            continue;
        }
        QStringList extensions;
        for (const QString& pattern : patterns) {
            const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
            const QString extension = dot >= 0 ? pattern.mid(dot + 1).toLower() : QString();
            if (!extension.isEmpty() && !extension.contains(QLatin1Char('*')) &&
                !extension.contains(QLatin1Char('?'))) {
                extensions.append(extension);
            }
        }
        pairs.append(extensions);
    }
    return pairs;
}

QString WithDefaultExtension(const QString& path, const QString& filter, int filterIndex,
                             const QString& defaultExt) {
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty()) {
        return path;
    }
    const QList<QStringList> pairs = FilterExtensions(filter);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    for (const QStringList& pair : pairs) {
        if (!extension.isEmpty() && pair.contains(extension)) {
            return path;
        }
    }
    const qsizetype selected =
        filterIndex >= 1 && filterIndex <= pairs.size() ? filterIndex - 1 : 0;
    QString added;
    if (!pairs.isEmpty() && !pairs[selected].isEmpty()) {
        added = pairs[selected].front();
    } else if (dot < 0) {
        added = defaultExt;
    }
    if (added.isEmpty()) {
        return path;
    }
    return path.endsWith(QLatin1Char('.')) ? path + added : path + QLatin1Char('.') + added;
}

namespace {

// The filter pair (from 1) selected in a dialog.
int SelectedPair(const QFileDialog& dialog) {
    return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

// The extension the dialog's own machinery adds to a name typed without any: the selected
// pair's, else the default.
QString SuffixFor(const QString& filter, int filterIndex, const QString& defaultExt) {
    const QString probe =
        WithDefaultExtension(QStringLiteral("x"), filter, filterIndex, defaultExt);
    return probe.size() > 2 ? probe.mid(2) : QString();
}

// Our own file dialog: before it takes a name, the name gets the extension the selected
// filter asks for, so that the question about replacing a file asks about the file that
// will be written.
class ExtensionDialog final : public QFileDialog {
public:
    ExtensionDialog(QWidget* owner, const OpenSaveDialog& settings, bool save)
        : QFileDialog(owner), settings_(settings), save_(save) {}

    void accept() override {
        if (save_) {
            // The selected filter may have changed without a signal.
            setDefaultSuffix(
                SuffixFor(settings_.Filter(), SelectedPair(*this), settings_.DefaultExt()));
        }
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QString chosen = settings_.ChosenName(files.front(), SelectedPair(*this), save_);
            if (chosen != files.front()) {
                // selectFile() leaves the name box alone while it has the focus.
                if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    name->setText(chosen);
                } else {
                    selectFile(chosen);
                }
            }
        }
        QFileDialog::accept();
    }

private:
    const OpenSaveDialog& settings_;
    bool save_;
};

}  // namespace

QString OpenSaveDialog::ChosenName(const QString& typed, int filterIndex, bool save) const {
    const QFileInfo info(typed);
    if (typed.isEmpty() || info.isDir() || (!save && info.exists())) {
        return typed;
    }
    const QString named = WithDefaultExtension(typed, filter_, filterIndex, defaultExt_);
    if (!save && mustExist_ && !QFileInfo(named).isFile()) {
        return typed;  // the dialog says the file typed does not exist
    }
    return named;
}

void OpenSaveDialog::Configure(QFileDialog& dialog, bool save) const {
    dialog.setWindowTitle(dialogTitle_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !mustExist_ ? QFileDialog::AnyFile
                       : multiSelect_      ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);

    const QStringList nameFilters = NameFiltersFromFilter(filter_);
    const int index = filterIndex_ >= 1 && filterIndex_ <= nameFilters.size() ? filterIndex_ : 1;
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters[index - 1]);
    }
    // A save dialog adds the selected filter's extension to a name typed without one, also
    // where the desktop's own dialog does the typing.
    dialog.setDefaultSuffix(save ? SuffixFor(filter_, index, defaultExt_) : QString());
    if (save) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, filter = filter_, defaultExt = defaultExt_] {
                dialog.setDefaultSuffix(SuffixFor(filter, SelectedPair(dialog), defaultExt));
            });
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
    ExtensionDialog dialog(owner, *this, save);
    Configure(dialog, save);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return false;
    }
    if (chosen.size() == 1) {
        // The desktop's own dialog gives the name as typed: the extension is added here, and
        // a file that it then names is not replaced without a word.
        const QString named = ChosenName(chosen.front(), SelectedPair(dialog), save);
        if (named != chosen.front() && save && !AskToReplace(owner, {named}, dialogTitle_)) {
            return false;
        }
        chosen.front() = named;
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

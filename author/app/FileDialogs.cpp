/*
 * Wraps the file, colour and folder dialogs in the plain answers that the tabs expect, with an
 * empty or -1 result meaning cancelled. A multi-file choice is packed into one string of
 * zero-separated parts, and SelectedPaths unpacks it. The colour chooser loads the caller's 16
 * colours as Qt's custom colours, and it can force the CD+G mask on the colour going in and the
 * colour coming out.
 */
#include "author/app/FileDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "player/engine/TrackPaths.h"
#include "widgets/dialogs/OpenSaveDialog.h"

namespace author {
namespace {

constexpr cdg::ColourValue CdgMask = 0x0F0F0F;  // RGB(15, 15, 15)

// Qt colours have no mask step; callers OR in the mask before converting.
QColor ToQColor(cdg::ColourValue colour) {
    return QColor(cdg::RedOf(colour), cdg::GreenOf(colour), cdg::BlueOf(colour));
}

}  // namespace

QString ShowFileDialog(QWidget* owner, const QString& mode, const QString& filter,
                       const QString& title, const QString& startName, int filterIndex) {
    // The mode is compared upper-cased, so "save", "Save" and "SAVE" all select the save dialog.
    const QString upper = mode.toUpper();
    widgets::OpenSaveDialog dialog;
    dialog.SetFilter(filter);
    dialog.SetFilterIndex(filterIndex);
    dialog.SetDialogTitle(title);
    dialog.SetFileName(startName);
    // SAVE returns here, so multi-select and must-exist are never set for a save dialog.
    if (upper == QLatin1String("SAVE")) {
        return dialog.ShowSave(owner) ? dialog.FileName() : QString();
    }
    // OPENQUICK is the only open mode that drops the must-exist check.
    dialog.SetMultiSelect(upper == QLatin1String("OPENPIC") || upper == QLatin1String("OPENMULTI"));
    dialog.SetMustExist(upper != QLatin1String("OPENQUICK"));
    if (!dialog.ShowOpen(owner)) {
        return {};
    }
    const QStringList chosen = dialog.FileNames();
    // Zero or one chosen file returns FileName() unchanged, with no zero separators.
    if (chosen.size() <= 1) {
        return dialog.FileName();
    }
    // Several files: the folder, then each name, as callers of this dialog split them.
    QStringList parts{QFileInfo(chosen.front()).absolutePath()};
    for (const QString& path : chosen) {
        parts << QFileInfo(path).fileName();
    }
    // For example, /a/x.png and /a/y.png become "/a", a zero, "x.png", a zero, "y.png"; the folder
    // is taken from the first file only.
    return parts.join(QChar(0));
}

QString AudioFilesFilter() {
    QStringList patterns;
    // Each extension becomes "*.ext", and the patterns are joined with ';' into one filter pair.
    for (const std::string_view extension : engine::AudioExtensions) {
        patterns << QStringLiteral("*.") +
                        QString::fromLatin1(extension.data(),
                                            static_cast<qsizetype>(extension.size()));
    }
    return QStringLiteral("Audio Files|") + patterns.join(QLatin1Char(';'));
}

QStringList SelectedPaths(const QString& chosen) {
    // SkipEmptyParts makes an empty answer an empty list and drops any stray double separators.
    const QStringList parts = chosen.split(QChar(0), Qt::SkipEmptyParts);
    // A single part is already a full path and is returned as it is.
    if (parts.size() <= 1) {
        return parts;
    }
    QStringList paths;
    // The separator is added only when it is missing, so "/a" with "x.png" gives "/a/x.png" and a
    // folder ending in "/" gets no double slash.
    const QString folder =
        parts.front().endsWith(QLatin1Char('/')) ? parts.front() : parts.front() + QLatin1Char('/');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        paths << folder + parts[i];
    }
    return paths;
}

std::int64_t ChooseColour(QWidget* owner, cdg::ColourValue colour, bool cdgMode,
                          const std::array<cdg::ColourValue, 16>& custom) {
    // With a mask of 0 the ORs below change nothing. In CD+G mode 0x102030 becomes 0x1F2F3F.
    const cdg::ColourValue mask = cdgMode ? CdgMask : 0;
    for (int i = 0; i < 16; ++i) {
        // Qt keeps custom colours for the whole application, so the last caller's palette remains
        // in later colour dialogs.
        QColorDialog::setCustomColor(i, ToQColor(custom[static_cast<std::size_t>(i)] | mask));
    }
    QColorDialog dialog(ToQColor(colour | mask), owner);
    if (dialog.exec() != QDialog::Accepted) {
        // -1 cannot be an RGB value, so it marks a cancel without any extra flag.
        return -1;
    }
    const QColor chosen = dialog.selectedColor();
    return static_cast<std::int64_t>(cdg::Rgb(chosen.red(), chosen.green(), chosen.blue()) | mask);
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(owner, title, startFolder);
    // cleanPath normalises separators and drops a trailing slash, while a cancel stays empty.
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

}  // namespace author

#pragma once
// The file open and save dialogs behind a few properties: the caller sets a filter, a
// title, a start folder, a default name and extension, shows the dialog and reads the chosen
// name back.

#include <QList>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace widgets {

// A filter text of description and pattern pairs separated by "|", patterns within a pair
// by ";" ("CDG / BIN / ZIP|*.cdg;*.bin;*.zip|All Files (*.*)|*.*"), as name filters of the
// file dialog ("CDG / BIN / ZIP (*.cdg *.bin *.zip)", "All Files (*)"). "*.*" matches every
// file, as it does in such filters, also names without a dot. A description that already
// ends with its patterns in brackets is not given them twice; a pair without a pattern is
// left out.
QStringList NameFiltersFromFilter(const QString& filter);

// The extensions a filter text names, pair by pair ("CD+G|*.cdg|BIN|*.bin" gives {"cdg"},
// {"bin"}), lower-cased, in order; a pattern with a wildcard in its extension ("*.*") names
// none. Pairs without a pattern are left out, as in NameFiltersFromFilter.
QList<QStringList> FilterExtensions(const QString& filter);

// The name a dialog gives back for `path`, typed or chosen while pair `filterIndex` (from
// 1) of `filter` was selected. A name whose extension one of the filter's pairs names is
// kept; any other gets the selected pair's first extension ("tripshow" becomes
// "tripshow.bin", "tripshow.v2" becomes "tripshow.v2.bin", "song." becomes "song.bin"), so
// that what is written is a file of the kind the dialog asked for. Under a pair that names
// no extension ("All Files"), only a name without any extension gets `defaultExt`.
QString WithDefaultExtension(const QString& path, const QString& filter, int filterIndex,
                             const QString& defaultExt);

class OpenSaveDialog {
public:
    // Shows the dialog and returns true when the user chose a name (read it from
    // FileName()); false when the user cancelled.
    bool ShowOpen(QWidget* owner);
    bool ShowSave(QWidget* owner);

    // The filter text (see NameFiltersFromFilter), read back as it was set.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    // The 1-based pair selected at first; 0 or out of range selects the first pair.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index < 0 ? 0 : index; }

    QString DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const QString& title) { dialogTitle_ = title; }
    // The folder the dialog starts in; the folder of FileName() when empty.
    QString InitDir() const { return initDir_; }
    void SetInitDir(const QString& folder) { initDir_ = folder; }
    // The name offered at first, and after ShowOpen/ShowSave the full path chosen.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    // Added to a name typed without an extension ("cdg", no dot) while a pair that names no
    // extension is selected; under any other pair that pair's own extension is added (see
    // WithDefaultExtension). Open dialogs add it only when the name as typed is not a file.
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }

    // Open dialogs: several files may be chosen (read them from FileNames()).
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on) { multiSelect_ = on; }
    // Open dialogs: the chosen name must name an existing file (the default). Off, the
    // dialog names a file that may not exist yet, as for an output.
    bool MustExist() const { return mustExist_; }
    void SetMustExist(bool on) { mustExist_ = on; }
    // Every path chosen, in the order the dialog gives them; FileName() is the first.
    QStringList FileNames() const { return fileNames_; }

    // Sets `dialog` up as ShowOpen (save false) or ShowSave (save true) would.
    void Configure(QFileDialog& dialog, bool save) const;
    // What the dialog gives back for the name typed or chosen under filter pair
    // `filterIndex`: WithDefaultExtension, except that an open dialog keeps a name that
    // already names a file or folder, and one that must name a file adds the extension only
    // when that gives a file.
    QString ChosenName(const QString& typed, int filterIndex, bool save) const;

private:
    bool Show(QWidget* owner, bool save);

    QString filter_;
    int filterIndex_ = 0;
    QString dialogTitle_;
    QString initDir_;
    QString fileName_;
    QString defaultExt_;
    bool multiSelect_ = false;
    bool mustExist_ = true;
    QStringList fileNames_;
};

// The player's helper: shows an open or save dialog whose filter is `filter` followed by
// an "All Files (*.*)" pair and returns the chosen path, or the empty text when the user
// cancelled. The save dialog asks before a file is overwritten; the open dialog accepts
// only a file that exists. A name typed without an extension gets the selected pair's, or
// `defaultExt` under "All Files".
QString ShowFileDialog(QWidget* owner, const QString& defaultExt, const QString& filter,
                       const QString& dialogTitle, const QString& fileName, bool save);

}  // namespace widgets

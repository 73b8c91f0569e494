#pragma once
// The paths the authoring program remembers between runs, in the section "Classic" of the
// shared settings file gs.ini: read when the main window opens, written back when it closes
// (the rename folder as soon as it changes).

#include <QString>

namespace author {

struct AuthorSettings {
    QString picFile;     // a remembered image path, carried over unchanged
    QString wavFile;     // the WAV of the last audio slide show
    QString palFile;     // the last palette file
    QString clsFile;     // the last clear-screen file
    QString trackFile;   // the last track data file (.trk)
    QString projFile;    // the last sequence file (.seq)
    QString showFile;    // the last slide show file (.shw)
    QString baseFile;    // the sequence's base file
    QString cdgFile;     // the last slide show output
    QString seqFile;     // the last sequence output
    QString tmBaseFile;  // the last track read or written on the Tracks tab
    QString renamePath;  // the folder of the rename tools; empty until one is chosen

    // Every key, with an empty default.
    static AuthorSettings Read();
    // Every key but "RenamePath", in the order above.
    void Write() const;
    // Keeps the rename folder at once.
    void SetRenamePath(const QString& folder);
};

}  // namespace author

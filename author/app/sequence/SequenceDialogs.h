/*
 * Each filter is a bar-separated list of name and pattern pairs, with semicolons joining the
 * patterns of one entry. The first entry, All Formats, covers the extensions of every entry after
 * it, and only the Base filter offers WAV.
 */
#pragma once
// The titles and filters of the Sequence tab's file dialogs.

#include <QString>

namespace author {

inline const QString LineFileTitle = QStringLiteral("Select a CD+G or BIN file");
inline const QString LineFileFilter =
    QStringLiteral("All Formats|*.cdg;*.bin|CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");
inline const QString BaseFileTitle = QStringLiteral("Select a Base file (CD+G, BIN or WAV)");
inline const QString BaseFileFilter = QStringLiteral(
    "All Formats|*.cdg;*.bin;*.wav|CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin|WAV (*.wav)|*.wav");
inline const QString SequenceFileFilter = QStringLiteral("SEQ (*.seq)|*.seq");
inline const QString BuildOutputTitle = QStringLiteral("Save CD+G File");
inline const QString BuildOutputFilter = QStringLiteral("CD+G (*.cdg)|*.cdg|BIN (*.bin)|*.bin");

}  // namespace author

/*
 * Reads and writes the authoring program's remembered paths through common's "Classic" values.
 * Read and Write walk the one Keys table of member pointers, so each key stays paired with its
 * field in both directions. The rename folder is kept apart and is stored the moment it is set.
 */
#include "author/app/AuthorSettings.h"

#include <utility>

#include "common/SharedProfile.h"

namespace author {
namespace {

// The keys in the order they are written, with the field each one holds.
constexpr std::pair<const char*, QString AuthorSettings::*> Keys[] = {
    {"picFile", &AuthorSettings::picFile},       {"wavFile", &AuthorSettings::wavFile},
    {"palFile", &AuthorSettings::palFile},       {"clsFile", &AuthorSettings::clsFile},
    {"trackFile", &AuthorSettings::trackFile},   {"projFile", &AuthorSettings::projFile},
    {"showFile", &AuthorSettings::showFile},     {"baseFile", &AuthorSettings::baseFile},
    {"cdgFile", &AuthorSettings::cdgFile},       {"seqFile", &AuthorSettings::seqFile},
    {"tmBaseFile", &AuthorSettings::tmBaseFile},
};

// Kept out of Keys so that Write never writes it; SetRenamePath is its only writer.
const QString RenamePathKey = QStringLiteral("RenamePath");

}  // namespace

AuthorSettings AuthorSettings::Read() {
    AuthorSettings settings;
    for (const auto& [key, field] : Keys) {
        // A key that is absent reads as an empty string, the default passed here.
        settings.*field = common::GetClassicValue(QString::fromLatin1(key), QString());
    }
    // Read even though Write skips it, so the last folder SetRenamePath stored comes back on the
    // next run.
    settings.renamePath = common::GetClassicValue(RenamePathKey, QString());
    return settings;
}

void AuthorSettings::Write() const {
    for (const auto& [key, field] : Keys) {
        // Every field is written, empty ones included, so clearing a path also clears it in the
        // file.
        common::PutClassicValue(QString::fromLatin1(key), this->*field);
    }
}

void AuthorSettings::SetRenamePath(const QString& folder) {
    renamePath = folder;
    common::PutClassicValue(RenamePathKey, folder);
}

}  // namespace author

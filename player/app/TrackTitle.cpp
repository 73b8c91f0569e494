#include "player/app/TrackTitle.h"

#include <QFileInfo>

#include "player/app/Commands.h"

namespace player {

namespace {

// Longer names are cut: a title bar or task bar shows far less, and a tag may be any size.
constexpr qsizetype LongestName = 200;

// A tag as one line: line breaks, tabs and other control characters become spaces.
QString OneLine(const std::string& text) {
    QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    return line.simplified();
}

}  // namespace

QString TrackName(const audio::SoundTags& tags, const QString& file) {
    const QString title = OneLine(tags.title);
    const QString artist = OneLine(tags.artist);
    QString name = title.isEmpty()    ? QFileInfo(file).completeBaseName()
                   : artist.isEmpty() ? title
                                      : artist + QStringLiteral(" - ") + title;
    if (name.size() > LongestName) {
        name = name.left(LongestName - 1) + QChar(0x2026);
    }
    return name;
}

QString TrackName(const engine::TrackMedia& media, const std::string& file) {
    audio::SoundTags tags;
    if (!media.segments.empty()) {
        const engine::MediaSegment& first = media.segments.front();
        tags = first.kind == engine::FileSegment ? audio::ReadSoundTags(first.path)
                                                 : audio::ReadSoundTags(first.data);
    }
    return TrackName(tags, QString::fromStdString(file));
}

QString WindowTitle(const QString& trackName) {
    if (trackName.isEmpty()) {
        return QStringLiteral("%1 %2.%3.%4")
            .arg(QLatin1String(ProgramTitle))
            .arg(GS_VERSION_MAJOR)
            .arg(GS_VERSION_MINOR)
            .arg(GS_VERSION_PATCH, 2, 10, QLatin1Char('0'));
    }
    return trackName + QStringLiteral(" - ") + QLatin1String(ProgramTitle);
}

}  // namespace player

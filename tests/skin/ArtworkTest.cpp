/*
 * Checks the player's built-in artwork. Every ButtonId up to More must draw four different faces,
 * one per ButtonState, at device pixel ratios 1 and 2. Each glyph except Switch must paint visible
 * pixels. Command numbers must map to their buttons, and named pictures must have sizes, with ten
 * distinct digits. Faces are compared by their raw image bytes stored in a QSet<QByteArray>, so
 * identical images collapse into one entry.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "player/ui/artwork/Artwork.h"

namespace art = player::artwork;

namespace {

// The four states a button face must tell apart; the face loop below expects one distinct image
// per entry.
constexpr art::ButtonState States[] = {art::ButtonState::Normal, art::ButtonState::Over,
                                       art::ButtonState::Down, art::ButtonState::Disabled};

// Share of pixels that are not transparent: a symbol that failed to load leaves an empty
// plate, which this catches.
int GlyphPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counts every pixel with any alpha at all, so a 16x16 glyph scores from 0 to 256.
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return n;
}

TEST(Artwork, EveryButtonHasFourDistinctFacesAtBothRatios) {
    // Casts each integer from 0 through More to a ButtonId; every one of them must have a
    // non-empty name.
    for (int i = 0; i <= static_cast<int>(art::ButtonId::More); ++i) {
        const auto id = static_cast<art::ButtonId>(i);
        ASSERT_FALSE(art::ButtonName(id).isEmpty()) << i;
        for (qreal dpr : {1.0, 2.0}) {
            QSet<QByteArray> faces;
            for (art::ButtonState state : States) {
                const QPixmap pm = art::ButtonPicture(id, state, QSize(28, 24), dpr);
                // The physical size scales with the ratio, 28x24 at 1.0 and 56x48 at 2.0, while
                // the device-independent size stays 28x24.
                ASSERT_EQ(pm.size(), QSize(28, 24) * dpr) << i;
                EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(28, 24)) << i;
                const QImage img = pm.toImage();
                faces.insert(
                    QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
            }
            // Four set entries means no two states produced byte-identical images.
            EXPECT_EQ(faces.size(), 4) << art::ButtonName(id).toStdString();
        }
        // Switch is left out of the glyph check.
        if (id != art::ButtonId::Switch) {
            const QImage glyph =
                art::GlyphIcon(id, Qt::white, QSize(16, 16)).pixmap(QSize(16, 16)).toImage();
            // Requires more than 12 painted pixels out of 256.
            EXPECT_GT(GlyphPixels(glyph), 12) << art::ButtonName(id).toStdString();
        }
    }
}

TEST(Artwork, CommandsFindTheirButtons) {
    EXPECT_EQ(art::ButtonForCommand(1), art::ButtonId::Play);
    EXPECT_EQ(art::ButtonForCommand(22), art::ButtonId::Zoom5);
    EXPECT_EQ(art::ButtonForCommand(25), art::ButtonId::Rewind60);
    EXPECT_EQ(art::ButtonForCommand(35), art::ButtonId::Speed);
    // Numbers with no button, 44 and 1000 here, give an empty result.
    EXPECT_FALSE(art::ButtonForCommand(44));
    EXPECT_FALSE(art::ButtonForCommand(1000));
}

TEST(Artwork, NamedPicturesHaveTheirSizesAndDigitsDiffer) {
    const char* names[] = {"digit0",    "digit9",       "capLeft", "capRight", "colon",
                           "titleIdle", "titleOpening", "about",   "icon"};
    for (const char* name : names) {
        const QSize size = art::PictureSize(name);
        // A name PictureSize does not know would give an empty size here, and the test stops on
        // it.
        ASSERT_FALSE(size.isEmpty()) << name;
        const QPixmap pm = art::Picture(name, size, 2.0);
        // At ratio 2.0 the pixmap is twice the reported size in each direction.
        EXPECT_EQ(pm.size(), size * 2) << name;
        EXPECT_FALSE(pm.toImage().isNull()) << name;
    }
    QSet<QByteArray> digits;
    for (int d = 0; d < 10; ++d) {
        // All ten digits are drawn at 13x24 and ratio 1.0, so their bytes can be compared
        // directly.
        const QImage img = art::Picture(QString("digit%1").arg(d), {13, 24}, 1.0).toImage();
        digits.insert(
            QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(digits.size(), 10);
    // Both a digit past 9 and an unknown name return a null pixmap rather than a blank one.
    EXPECT_TRUE(art::Picture("digit10", {13, 24}, 1.0).isNull());
    EXPECT_TRUE(art::Picture("nothing", {13, 24}, 1.0).isNull());
    EXPECT_FALSE(art::ProgramIcon().isNull());
}

}  // namespace

#pragma once
// The property store a window keeps for each of its controls: stored names to values. A
// control writes a property only when it differs from its default and reads a missing one as
// that default, so a layout holds exactly what was changed. Flags are kept as -1 and 0 (any
// other whole number reads as true); colours as colour values (red in the low byte).

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace widgets {

class PropertyBag {
public:
    bool Contains(const QString& name) const { return values_.contains(name); }
    QStringList Names() const { return values_.keys(); }
    bool IsEmpty() const { return values_.isEmpty(); }
    // The stored value, or an invalid QVariant.
    QVariant Value(const QString& name) const { return values_.value(name); }

    int ReadInt(const QString& name, int defaultValue) const;
    bool ReadFlag(const QString& name, bool defaultValue) const;
    QString ReadText(const QString& name, const QString& defaultValue) const;
    // An invalid default stays invalid when nothing is stored (a colour that follows the system).
    QColor ReadColor(const QString& name, const QColor& defaultValue) const;
    // `defaultValue` when nothing (or no font) is stored.
    QFont ReadFont(const QString& name, const QFont& defaultValue) const;
    QByteArray ReadBytes(const QString& name) const;
    // A null icon when nothing is stored.
    QIcon ReadPicture(const QString& name) const;

    // Each stores the value, or removes the name when the value equals the default.
    void WriteInt(const QString& name, int value, int defaultValue);
    void WriteFlag(const QString& name, bool value, bool defaultValue);
    void WriteText(const QString& name, const QString& value, const QString& defaultValue);
    // An invalid colour means the system's default and is not stored.
    void WriteColor(const QString& name, const QColor& value, const QColor& defaultValue = {});
    // A font is stored only when the control has one of its own (`own`).
    void WriteFont(const QString& name, const QFont& value, bool own);
    void WriteBytes(const QString& name, const QByteArray& value);
    // A picture is stored only when there is one.
    void WritePicture(const QString& name, const QIcon& value);

    // Tests and hosts compare whole stores.
    // Pictures are equal when they are the same picture.
    bool operator==(const PropertyBag& other) const;

private:
    void Put(const QString& name, const QVariant& value, bool isDefault);

    QVariantMap values_;
};

}  // namespace widgets

/*
 * Keeps control properties in a QVariantMap. Every Write passes through Put, which removes the
 * name when the value counts as its default. The Reads convert what is stored loosely and fall
 * back to the caller's default when a name is missing or does not convert. Equality compares the
 * name sets, then each value, comparing icons by their cache key.
 */
#include "widgets/controls/PropertyBag.h"

#include "widgets/controls/ColorValue.h"

namespace widgets {

namespace {

constexpr int kTrue = -1;

}  // namespace

bool PropertyBag::operator==(const PropertyBag& other) const {
    // QVariantMap keys come sorted, so equal lists mean equal name sets.
    if (values_.keys() != other.values_.keys()) {
        return false;
    }
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        const QVariant& mine = it.value();
        const QVariant theirs = other.values_.value(it.key());
        if (mine.typeId() == QMetaType::QIcon && theirs.typeId() == QMetaType::QIcon) {
            // Copies of one icon share a cache key.
            if (mine.value<QIcon>().cacheKey() != theirs.value<QIcon>().cacheKey()) {
                return false;
            }
        } else if (mine != theirs) {
            return false;
        }
    }
    return true;
}

void PropertyBag::Put(const QString& name, const QVariant& value, bool isDefault) {
    if (isDefault) {
        values_.remove(name);
    } else {
        values_.insert(name, value);
    }
}

int PropertyBag::ReadInt(const QString& name, int defaultValue) const {
    bool ok = false;
    // toInt fails on a missing name or on non-numeric text, which gives the default; stored text
    // "12" reads as 12.
    const int value = values_.value(name).toInt(&ok);
    return ok ? value : defaultValue;
}

bool PropertyBag::ReadFlag(const QString& name, bool defaultValue) const {
    bool ok = false;
    const int value = values_.value(name).toInt(&ok);
    // Any non-zero number reads as true, so 1 and -1 alike.
    return ok ? value != 0 : defaultValue;
}

QString PropertyBag::ReadText(const QString& name, const QString& defaultValue) const {
    const QVariant value = values_.value(name);
    // A stored empty text is returned as it is, not replaced by the default.
    return value.isValid() ? value.toString() : defaultValue;
}

QColor PropertyBag::ReadColor(const QString& name, const QColor& defaultValue) const {
    bool ok = false;
    const qlonglong value = values_.value(name).toLongLong(&ok);
    return ok ? ColorFromValue(static_cast<std::uint32_t>(value)) : defaultValue;
}

QFont PropertyBag::ReadFont(const QString& name, const QFont& defaultValue) const {
    const QVariant value = values_.value(name);
    return value.typeId() == QMetaType::QFont ? value.value<QFont>() : defaultValue;
}

QByteArray PropertyBag::ReadBytes(const QString& name) const {
    return values_.value(name).toByteArray();
}

QIcon PropertyBag::ReadPicture(const QString& name) const {
    const QVariant value = values_.value(name);
    return value.typeId() == QMetaType::QIcon ? value.value<QIcon>() : QIcon();
}

void PropertyBag::WriteInt(const QString& name, int value, int defaultValue) {
    Put(name, value, value == defaultValue);
}

void PropertyBag::WriteFlag(const QString& name, bool value, bool defaultValue) {
    Put(name, value ? kTrue : 0, value == defaultValue);
}

void PropertyBag::WriteText(const QString& name, const QString& value,
                            const QString& defaultValue) {
    Put(name, value, value == defaultValue);
}

void PropertyBag::WriteColor(const QString& name, const QColor& value, const QColor& defaultValue) {
    // Colours are compared as packed values, so alpha and colour spec are ignored: red with alpha
    // 128 equals an opaque red default. With an invalid default, any valid colour is stored.
    const bool isDefault =
        !value.isValid() ||
        (defaultValue.isValid() && ValueFromColor(value) == ValueFromColor(defaultValue));
    // The 0 is passed only with isDefault set, when Put discards it.
    Put(name, static_cast<qlonglong>(isDefault ? 0 : ValueFromColor(value)), isDefault);
}

void PropertyBag::WriteFont(const QString& name, const QFont& value, bool own) {
    Put(name, value, !own);
}

void PropertyBag::WriteBytes(const QString& name, const QByteArray& value) {
    Put(name, value, value.isEmpty());
}

void PropertyBag::WritePicture(const QString& name, const QIcon& value) {
    Put(name, value, value.isNull());
}

}  // namespace widgets

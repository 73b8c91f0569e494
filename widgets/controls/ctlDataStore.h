#pragma once
// An invisible holder of bytes kept with a window's properties: a file's bytes, stored
// inverted (each XOR-ed with 255) so that they are not plain in the layout, and inverted back
// with Rev when used.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace widgets {

class PropertyBag;

class ctlDataStore : public QObject {
    Q_OBJECT

public:
    // Files above this size are refused (they would be held in every layout).
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    explicit ctlDataStore(QObject* parent = nullptr);

    // Stored as "DATA" when there are bytes.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QByteArray Data() const { return data_; }
    void SetData(const QByteArray& data) { data_ = data; }
    int Bytes() const { return static_cast<int>(data_.size()); }
    // The count is read-only: setting it only beeps.
    void SetBytes(int bytes);
    QString Filename() const { return filename_; }
    // Loads the file's bytes, each inverted. A missing, empty, unreadable or oversized file,
    // or anything but a regular file, leaves no bytes.
    void SetFilename(const QString& filename);
    // Inverts every stored byte again.
    void Rev();

private:
    QByteArray data_;
    QString filename_;
};

}  // namespace widgets

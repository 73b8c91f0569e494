/*
 * Holds a window's byte payload. SetFilename loads a regular file of at most kMaxFileBytes into
 * data_ and inverts every byte, Rev inverts them again, and ReadProperties and WriteProperties
 * move data_ to and from the bag's "DATA" entry. SetData and ReadProperties store bytes as given,
 * with no inversion.
 */
#include "widgets/controls/ctlDataStore.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "widgets/controls/PropertyBag.h"

namespace widgets {

ctlDataStore::ctlDataStore(QObject* parent) : QObject(parent) {}

void ctlDataStore::ReadProperties(const PropertyBag& bag) {
    data_ = bag.ReadBytes("DATA");
}

void ctlDataStore::WriteProperties(PropertyBag& bag) const {
    bag.WriteBytes("DATA", data_);
}

void ctlDataStore::SetBytes(int) {
    QApplication::beep();
}

void ctlDataStore::SetFilename(const QString& filename) {
    filename_ = filename;
    // The bytes are cleared before any check, so every early return leaves none, while filename_
    // keeps the name that was asked for.
    data_.clear();
    const QFileInfo info(filename);
    // A FIFO or device would block or never end; a folder has no bytes.
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        return;
    }
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // Reading one byte past the limit catches a file that grew after the size check, and such a
    // file is refused as well.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        return;
    }
    data_ = std::move(bytes);
    Rev();
}

void ctlDataStore::Rev() {
    for (char& byte : data_) {
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ 0xFF);
    }
}

}  // namespace widgets

#include "tools/gstool/PngFile.h"

#include <QImage>
#include <QString>

#include "cdg/Refused.h"

namespace gstool {

void WritePng(const cdg::RgbImage& picture, const std::string& path) {
    const QImage image(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                       QImage::Format_RGB888);
    if (!image.save(QString::fromStdString(path), "PNG")) {
        throw cdg::Refused("Could not write " + path);
    }
}

}  // namespace gstool

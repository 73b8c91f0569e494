/*
 * Converts between QColor and packed values: red in bits 0-7, green in 8-15, blue in 16-23. For
 * example, QColor(0, 128, 255) packs to 0xFF8000.
 */
#include "widgets/controls/ColorValue.h"

namespace widgets {

QColor ColorFromValue(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t ValueFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

}  // namespace widgets

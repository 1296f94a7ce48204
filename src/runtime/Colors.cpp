/*
 * Turns a stored colour into a QColor: with the top bit set, the low byte picks a palette role;
 * otherwise the three low bytes are the colour itself.
 */
#include "runtime/Colors.h"

#include <QColor>
#include <QPalette>

namespace vuklan {

QColor toQColor(VbColor value, const QPalette& palette) {
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
        case 5: // window background
            return palette.color(QPalette::Base);
        case 8: // window text
            return palette.color(QPalette::Text);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 18: // button text
            return palette.color(QPalette::ButtonText);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x0000FF gives (255, 0, 0).
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace vuklan

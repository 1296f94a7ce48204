// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Colors.h"

#include <QColor>
#include <QPalette>

namespace vuklan {

// Builds a fixed light palette and turns the game's colour numbers into Qt colours. System colours
// are looked up in the palette the caller passes, so they follow the design only when that palette
// came from here.
QPalette designPalette() {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor face(240, 240, 240); // window and button faces
    const QColor grey(160, 160, 160);
    QPalette palette(black, face, white, grey, grey, black, white, white, face);
    palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
    palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Link, QColor(0, 102, 204));
    // The constructor and the setColor calls without a group fill active, inactive and disabled
    // alike, so greyed text needs its own entries.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(109, 109, 109));
    return palette;
}

QColor toQColor(VbColor value, const QPalette& palette) {
    // The low byte picks the system colour: 0x80000005 gives 5, the palette's Base, which is white
    // in the design palette.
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
    // Red sits in the lowest byte: 0x00800000 becomes red 0, green 0, blue 128.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace vuklan

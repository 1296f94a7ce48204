// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ControlTable.h"

#include "forms/Twips.h"
#include "texts/Texts.h"

#include <vector>

namespace vuklan {

namespace {
using C = Control;
using K = ControlKind;
using F = FontId;
namespace c = colors;

// The rows are built on the first call and then kept, so the texts are read at that moment and not
// at program start. A bound row leaves caption and colours empty because makeLabel takes them from
// the state, while place, font and tooltip still come from here. Widgets are created in row order,
// so where neighbours overlap by 15 twips (2625 + 330 reaches past 2940) the later row lies on
// top.
const std::vector<ControlSpec>& table() {
    // clang-format off
    static const std::vector<ControlSpec> controls{
        // name       kind       bound        idx  left  top   width height font        caption                fore                 back             tooltip
        {"Label4",    K::Label,  {},           0, 3570,  210, 1275, 435, F::SansBold, texts::PreviewCaption, c::DarkBlue,         c::LightGrey,    {}},
        {"Label3",    K::Label,  C::Skip,    0, 3570, 1890,  960, 435, F::Window,   {},                    {},                  {},              {}},
        {"Label5",    K::Label,  C::SkipsLeft,    0, 4515, 1890,  330, 435, F::Times15,  {},                    {},                  {},              {}},
        {"Combo1",    K::ComboBox, {},         0, 3570, 2310, 1275, 315, F::Window,   texts::LevelVeryEasy,  c::SystemWindowText, c::SystemWindow, texts::LevelTip},
        {"Label8",    K::Label,  C::Menu, kMenuNewGame, 3570, 2625, 1275, 330, F::SansBold, {},                    {},                  {},              {}},
        {"Label8",    K::Label,  C::Menu, kMenuHelp, 3570, 2940, 1275, 330, F::SansBold, {},                    {},                  {},              {}},
        {"Label8",    K::Label,  C::Menu, kMenuRecords, 3570, 3255, 1275, 330, F::SansBold, {},                    {},                  {},              {}},
        {"Label8",    K::Label,  C::Menu, kMenuExit, 3570, 3570, 1275, 330, F::SansBold, {},                    {},                  {},              {}},
        {"Label6",    K::Label,  {},           0,  210, 3570, 1590, 330, F::Window,   texts::Remaining,      c::SystemWindowText, c::SystemWindow, {}},
        {"Label7",    K::Label,  C::Remaining,    0, 1785, 3570,  645, 330, F::Times12,  {},                    {},                  {},              {}},
        {"Label9",    K::Label,  C::GiveUp,    0, 2415, 3570,  960, 330, F::Times12,  {},                    {},                  {},              texts::GiveUpTip},
        {"Text2",     K::TextBox, {},          0,  210, 3990, 4635, 705, F::Window,   texts::Credits,        c::SystemWindowText, c::LightGrey,    {}},
    };
    // clang-format on
    return controls;
}
} // namespace

// The span views the static table, so it stays valid after the call.
std::span<const ControlSpec> mainWindowControls() {
    return table();
}

// makeControl names widgets with this and MainWindow::control finds them by it. The index is
// dropped for other names, so two rows sharing one of those would get the same object name.
QString controlObjectName(const char* name, int index) {
    const QString objectName = QString::fromLatin1(name);
    return objectName == QLatin1String("Label8") ? objectName + QString::number(index) : objectName;
}

// A step of 315 under a size of 330 makes neighbours share a one-pixel border. Square 37 is row 3,
// column 7: left 2415, top 1155.
QRect squareRect(int square) {
    return twipsRect(210 + 315 * (square % 10), 210 + 315 * (square / 10), 330, 330);
}

// Same step and overlap, four cells to a row: cell 6 stands at left 4200, top 945.
QRect previewCellRect(int cell) {
    return twipsRect(3570 + 315 * (cell % 4), 630 + 315 * (cell / 4), 330, 330);
}

} // namespace vuklan

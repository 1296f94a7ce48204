// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FlatComboStyle.h"

#include <QPainter>
#include <QPolygon>
#include <QStyleOptionComplex>

namespace vuklan {

// Lays out and paints a combo box as a flat frame with an arrow button at its right, and leaves
// other complex controls to the proxied style. The painting takes the arrow's place from
// subControlRect, so the drawn button and the area Qt uses for it agree.
QRect FlatComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const {
    if (control != CC_ComboBox)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect r = option->rect;
    switch (subControl) {
    case SC_ComboBoxEditField: // inside the border, up to the arrow's line
        // For a box 40 wide starting at x = 0, the field is 27 wide and covers 1 to 27; the arrow
        // part covers 28 to 39.
        return QRect(r.left() + 1, r.top() + 1, r.width() - kArrowWidth - 1, r.height() - 2);
    case SC_ComboBoxArrow: // its dividing line, the button and the right border
        return QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height());
    default:
        return r;
    }
}

void FlatComboStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (control != CC_ComboBox) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette& pal = option->palette;
    const QRect r = option->rect;
    const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
    painter->save();
    painter->fillRect(r, pal.color(QPalette::Base));
    painter->fillRect(arrow, pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::Text));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both shrink
    // by one to keep it inside the box.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->drawLine(arrow.topLeft(), arrow.bottomLeft());
    // A small solid triangle pointing down, in the middle of the button.
    const QPoint c = QPoint(arrow.left() + 1 + (kArrowWidth - 2) / 2, arrow.center().y() + 1);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(pal.color(QPalette::ButtonText));
    painter->setPen(Qt::NoPen);
    // With the arrow part starting at x = 28, c.x is 28 + 1 + 5 = 34, and the triangle runs from
    // 31 to 37 with its tip at 34.
    painter->drawPolygon(QPolygon({c + QPoint(-3, -2), c + QPoint(3, -2), c + QPoint(0, 1)}));
    painter->restore();
}

} // namespace vuklan

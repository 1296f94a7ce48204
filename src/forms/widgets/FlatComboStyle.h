// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flat look of a drop-down combo box: a one-pixel border, and a narrow arrow button that
// leaves the edit field room for its whole text in a small box.

#include <QProxyStyle>

namespace vuklan {

class FlatComboStyle final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

    // The arrow part: its dividing line, the button and the box's right border.
    static constexpr int kArrowWidth = 12;
};

} // namespace vuklan

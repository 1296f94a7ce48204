#pragma once
// The flat look of a drop-down combo box: a one-pixel border, and a narrow arrow button that
// leaves the edit field room for its text in a small box.

#include <QProxyStyle>

namespace vuklan {

class FlatComboStyle final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;

    static constexpr int kArrowWidth = 15;
};

} // namespace vuklan

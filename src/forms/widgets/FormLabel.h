// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label of a form: opaque, flat, a one-pixel border, its caption drawn from the label's state.
// It takes every pointer event over it, as a label of the forms run time does, so none reaches the
// window beneath; a hidden label gets none, and they go to the window instead. The second press
// of a left double click is a DblClick, which no label handles: it is no MouseDown and no Click.

#include "forms/LabelState.h"

#include <QAccessible>
#include <QColor>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace vuklan {

class FormGrid;

// A frame of the given width just inside the rectangle, drawn as four filled strips, which the
// raster engine blits (a stroked rectangle costs many times more, and labels repaint at pointer
// moves).
inline void fillFrame(QPainter& painter, const QRect& r, int width, const QColor& color) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
}

class FormLabel final : public QWidget {
    Q_OBJECT

public:
    // A label that draws what a state holds; the state must outlive the label.
    FormLabel(QWidget* parent, LabelView state, const QRect& geometry, const QFont& font,
              Qt::Alignment alignment);
    // A label whose properties never change: it holds them itself.
    FormLabel(QWidget* parent, const LabelState& fixed, const QRect& geometry, const QFont& font,
              Qt::Alignment alignment);

    std::function<void()> onMouseMove;
    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void()> onClick;

    // Shows the state again after the game changed it.
    void sync();
    // The caption as the label shows it.
    const QString& caption() const { return *state_.caption; }

    // The keyboard's focus mark on this label: drawn over what the label shows, it changes
    // nothing the game reads.
    void setFocusMark(bool shown);
    static void paintFocusMark(QPainter& painter, const QRect& cell);
    // The keyboard's mark on a cell of a grid: a frame 2 pixels wide just inside the border, in
    // an orange that stands out on a white, a blue and an open square (the background picture).
    static void paintCellMark(QPainter& painter, const QRect& cell);
    static inline const QColor kCellMarkColor{0xFF, 0x80, 0x00};

    // What assistive technology is told: a role (a text by default, a button whose press is the
    // Click), and a name, in which "%1" stands for the caption (by default the caption alone).
    // A cell of a grid is named by its grid.
    void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }
    QAccessible::Role accessibleRole() const { return accessibleRole_; }
    void setAccessibleNameFormat(const QString& format) { accessibleNameFormat_ = format; }
    // The key that runs a button's Click from anywhere in its window, as a screen reader says it.
    void setAccessibleKeyBinding(const QString& keys) { accessibleKeyBinding_ = keys; }
    const QString& accessibleKeyBinding() const { return accessibleKeyBinding_; }
    QString accessibleText() const;
    FormGrid* grid() const { return grid_; }
    int cellIndex() const { return cellIndex_; }
    void setGrid(FormGrid* grid, int index) {
        grid_ = grid;
        cellIndex_ = index;
    }
    // What the press action of a button does: its Click.
    Q_INVOKABLE void click() {
        if (onClick)
            onClick();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A label that takes the focus (a button in the tab order) is pressed by Space and Return,
    // and carries the focus mark meanwhile.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    LabelState fixed_; // a fixed label's own properties, which state_ then views
    LabelView state_;
    Qt::Alignment alignment_;
    bool pressed_ = false;
    bool focusMark_ = false;
    QAccessible::Role accessibleRole_ = QAccessible::StaticText;
    QString accessibleNameFormat_;
    QString accessibleKeyBinding_;
    FormGrid* grid_ = nullptr;
    int cellIndex_ = -1;
};

} // namespace vuklan

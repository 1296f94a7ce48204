// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label of a form: opaque, flat, a one-pixel border, its caption drawn from the label's state.
// It takes every pointer event over it, as a label of the forms run time does, so none reaches the
// window beneath; a hidden label gets none, and they go to the window instead. The second press
// of a left double click is a DblClick, which no label handles: it is no MouseDown and no Click.

#include "runtime/LabelState.h"

#include <QWidget>

#include <functional>

class QPainter;

namespace vuklan {

class FormLabel final : public QWidget {
    Q_OBJECT

public:
    FormLabel(QWidget* parent, LabelView state, const QRect& geometry, const QFont& font,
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    LabelView state_;
    Qt::Alignment alignment_;
    bool pressed_ = false;
    bool focusMark_ = false;
};

} // namespace vuklan

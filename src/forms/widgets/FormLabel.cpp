// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FormLabel.h"

#include "forms/widgets/FormGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vuklan {

FormLabel::FormLabel(QWidget* parent, LabelView state, const QRect& geometry, const QFont& font,
                     Qt::Alignment alignment)
    : QWidget(parent), state_(state), alignment_(alignment) {
    setGeometry(geometry);
    setFont(font);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setVisible(*state.visible);
}

FormLabel::FormLabel(QWidget* parent, const LabelState& fixed, const QRect& geometry,
                     const QFont& font, Qt::Alignment alignment)
    : FormLabel(parent, fixed.view(), geometry, font, alignment) {
    fixed_ = fixed;
    state_ = fixed_.view();
}

void FormLabel::sync() {
    if (isVisible() != *state_.visible) {
        setVisible(*state_.visible);
        // Hiding tells assistive technology that the label no longer shows. A cell of a grid
        // still does: an open square stays in the field, where a screen reader reads it as open
        // among the others of its row.
        if (grid_ && !*state_.visible && QAccessible::isActive()) {
            QAccessibleEvent shown(this, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
        }
    }
    update();
    // What a screen reader reads of the label may have changed with it.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString FormLabel::accessibleText() const {
    if (grid_)
        return grid_->cellName(cellIndex_);
    return accessibleNameFormat_.isEmpty() ? *state_.caption
                                           : accessibleNameFormat_.arg(*state_.caption);
}

void FormLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The background, then the one-pixel border.
    const QRect r = rect();
    // A row of a table that the keyboard's mark is on shows in the selection's colours.
    const bool selected = focusMark_ && grid_ && grid_->marksRows();
    painter.fillRect(r, selected ? pal.color(QPalette::Highlight) : toQColor(*state_.back, pal));
    fillFrame(painter, r, 1, toQColor(colors::SystemWindowText, pal));
    if (!state_.caption->isEmpty()) {
        painter.setPen(selected ? pal.color(QPalette::HighlightedText)
                                : toQColor(*state_.fore, pal));
        painter.drawText(rect().adjusted(1, 1, -1, -1), int(alignment_) | Qt::TextWordWrap,
                         *state_.caption);
    }
    if (focusMark_ && !selected)
        paintCellMark(painter, r);
    else if (hasFocus()) // a button in the tab order: the frame just inside the border, clear of
                         // the caption
        paintFocusMark(painter, r.adjusted(-2, -2, 2, 2));
}

void FormLabel::setFocusMark(bool shown) {
    if (focusMark_ == shown)
        return;
    focusMark_ = shown;
    update();
}

void FormLabel::paintCellMark(QPainter& painter, const QRect& cell) {
    fillFrame(painter, cell.adjusted(2, 2, -2, -2), 2, kCellMarkColor);
}

void FormLabel::paintFocusMark(QPainter& painter, const QRect& cell) {
    // A dotted frame of black and white inside the border, seen on white and on blue alike.
    const QRect frame = cell.adjusted(3, 3, -4, -4);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
}

void FormLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (onMouseMove)
        onMouseMove();
}

void FormLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    if (onMouseDown)
        onMouseDown(event->button());
}

void FormLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event alone. Of the left button it
    // is a DblClick; of any other button, one more press.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        pressed_ = false;
        return;
    }
    mousePressEvent(event);
}

void FormLabel::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (plain ? event->key() : 0) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FormLabel::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void FormLabel::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void FormLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        onClick();
}

} // namespace vuklan

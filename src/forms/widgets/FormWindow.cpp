// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FormWindow.h"

#include "forms/Colors.h"
#include "forms/widgets/FormAccessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace vuklan {

// Paints the whole surface itself, back to front: palette colour, picture if there is one, then
// whatever a subclass adds in paintSurface. Pointer moves go to a callback.
FormWindow::FormWindow(QWidget* parent) : QWidget(parent) {
    installFormAccessibility();
    // The designed colours, whatever the desktop's theme; the controls inherit them.
    setPalette(designPalette());
    setMouseTracking(true);
    // Qt then erases nothing before paintEvent, which must fill the exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A null image leaves a null pixmap: hasPicture turns false and only the palette colour is
// painted.
void FormWindow::setPicture(const QImage& picture) {
    picture_ = QPixmap::fromImage(picture);
    update();
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!picture_.isNull())
        painter.drawPixmap(QPoint(0, 0), picture_);
    paintSurface(painter);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (onMouseMove)
        onMouseMove();
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window of the game: its background picture drawn once at its own size from the
// top-left corner, under all controls, and pointer moves over its own background reported.

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <utility>

namespace vuklan {

// A window's form, its state and the rules that change it, for a base listed before FormWindow:
// so it is made before the window's controls, which draw from its state, and destroyed after them.
template <typename Form> struct FormOwner {
    template <typename... Args>
    explicit FormOwner(Args&&... args) : form_(std::forward<Args>(args)...) {}
    Form form_;
};

class FormWindow : public QWidget {
    Q_OBJECT

public:
    explicit FormWindow(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    bool hasPicture() const { return !picture_.isNull(); }

    std::function<void()> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // What the window draws on its own surface above the picture (lines, say).
    virtual void paintSurface(QPainter&) {}

private:
    QPixmap picture_;
};

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a screen reader what just happened. Qt 6.4 has no announcement of its own, and a changed
// name reaches a screen reader without its text; a widget that assistive technology sees as a
// notification is spoken each time it is shown. So each text goes into such a widget of the
// window, shown anew; the widget draws nothing and takes no input.

#include "runtime/Announcer.h"

#include <QWidget>

#include <array>

namespace vuklan {

class NoticeWidget final : public QWidget {
    Q_OBJECT

public:
    explicit NoticeWidget(QWidget* window);
    const QString& text() const { return text_; }
    Q_INVOKABLE void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    QString text_;
};

class ScreenReaderAnnouncer final : public Announcer {
public:
    explicit ScreenReaderAnnouncer(QWidget* window);

    bool listening() const override;
    void announce(const QString& text) override;
    // The same once the events now waiting have been handled.
    void announceSoon(const QString& text);

private:
    // A screen reader asks for a notice's text only when it comes to the notice's event, maybe
    // after the next text is out: a few notices take turns, so that each keeps its own text.
    NoticeWidget* nextNotice();

    std::array<NoticeWidget*, 3> notices_{};
    std::size_t next_ = 0;
};

} // namespace vuklan

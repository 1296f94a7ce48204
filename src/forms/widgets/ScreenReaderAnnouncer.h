// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a screen reader what just happened. Qt 6.8 has announcements of its own (AT-SPI's
// object:announcement), and those carry the text. Qt before 6.8 has none, and a changed name
// reaches a screen reader without its text; a widget that assistive technology sees as a
// notification is spoken each time it is shown. So there each text goes into such a widget of
// the window, told as renamed and shown anew; the widget draws nothing and takes no input.
// Those widgets are made only once assistive technology is active: at the window's making where
// it is already, or when it becomes so, as when a screen reader starts after the game.

#include "forms/Announcer.h"

#include <QAccessible>
#include <QPointer>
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
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    ~ScreenReaderAnnouncer() override;
    ScreenReaderAnnouncer(const ScreenReaderAnnouncer&) = delete;
    ScreenReaderAnnouncer& operator=(const ScreenReaderAnnouncer&) = delete;
#endif

    bool listening() const override;
    void announce(const QString& text) override;
    // The same once the events now waiting have been handled.
    void announceSoon(const QString& text);

private:
    QPointer<QWidget> window_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Makes the notices once assistive technology becomes active.
    class WhenActive final : public QAccessible::ActivationObserver {
    public:
        explicit WhenActive(ScreenReaderAnnouncer* announcer) : announcer_(announcer) {}
        void accessibilityActiveChanged(bool active) override {
            if (active)
                announcer_->makeNotices();
        }

    private:
        ScreenReaderAnnouncer* announcer_;
    };

    void makeNotices();
    // A screen reader asks for a notice's text only when it comes to the notice's event, maybe
    // after the next text is out: a few notices take turns, so that each keeps its own text.
    NoticeWidget* nextNotice();

    std::array<QPointer<NoticeWidget>, 3> notices_{};
    std::size_t next_ = 0;
    WhenActive whenActive_{this};
#endif
};

} // namespace vuklan

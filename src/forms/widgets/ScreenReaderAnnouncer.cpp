// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/ScreenReaderAnnouncer.h"

#include "forms/widgets/FormAccessible.h"

#include <QAccessible>
#include <QTimer>

namespace vuklan {

// Hands texts to a screen reader in one of two ways, chosen at compile time by the Qt version: an
// announcement event sent on the window, or a hidden child widget that is renamed and shown. In
// the second way both announce calls take the next widget in turn, and a text is dropped while no
// widgets have been made.
NoticeWidget::NoticeWidget(QWidget* window) : QWidget(window) {
    installFormAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1); // a place of its own; it paints nothing there
    hide();
}

void NoticeWidget::showText(const QString& text) {
    // Hidden first, because show() on a widget already visible would produce no new show event.
    hide();
    text_ = text;
    // A screen reader may keep the name it read the last time this notice showed.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    show();
}

bool ScreenReaderAnnouncer::listening() const {
    return QAccessible::isActive();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

ScreenReaderAnnouncer::ScreenReaderAnnouncer(QWidget* window) : window_(window) {}

void ScreenReaderAnnouncer::announce(const QString& text) {
    if (window_.isNull())
        return;
    QAccessibleAnnouncementEvent announcement(window_, text);
    QAccessible::updateAccessibility(&announcement);
}

void ScreenReaderAnnouncer::announceSoon(const QString& text) {
    if (!window_.isNull())
        QTimer::singleShot(0, window_, [this, text] { announce(text); });
}

#else

ScreenReaderAnnouncer::ScreenReaderAnnouncer(QWidget* window) : window_(window) {
    if (QAccessible::isActive())
        makeNotices();
    else
        QAccessible::installActivationObserver(&whenActive_);
}

ScreenReaderAnnouncer::~ScreenReaderAnnouncer() {
    // Qt keeps a bare pointer to the observer, a member here, so it must be withdrawn before it is
    // destroyed.
    QAccessible::removeActivationObserver(&whenActive_);
}

void ScreenReaderAnnouncer::makeNotices() {
    // Activation can be reported again; the first notice stands for the whole set, so no second
    // set is made.
    if (notices_[0] || window_.isNull())
        return;
    for (QPointer<NoticeWidget>& notice : notices_)
        notice = new NoticeWidget(window_);
}

NoticeWidget* ScreenReaderAnnouncer::nextNotice() {
    // One notice shows at a time; the others keep their texts for a screen reader still to read.
    NoticeWidget* next = notices_[next_];
    for (NoticeWidget* notice : notices_)
        if (notice != next && notice != nullptr)
            notice->hide();
    // The turn passes on even when the notice is null: 0, 1, 2, then 0 again.
    next_ = (next_ + 1) % notices_.size();
    return next;
}

void ScreenReaderAnnouncer::announce(const QString& text) {
    if (NoticeWidget* notice = nextNotice())
        notice->showText(text);
}

void ScreenReaderAnnouncer::announceSoon(const QString& text) {
    // The notice is picked now and filled later, so two calls in a row get different notices.
    if (NoticeWidget* notice = nextNotice())
        QMetaObject::invokeMethod(notice, "showText", Qt::QueuedConnection, Q_ARG(QString, text));
}

#endif

} // namespace vuklan

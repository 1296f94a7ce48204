// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FormComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

namespace vuklan {

FormComboBox::FormComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // QComboBox takes the end of an edit (Return, or the focus leaving) whose text equals an entry
    // for a pick of that entry; here a typed text is only ever a text.
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
}

void FormComboBox::showPopup() {
    QComboBox::showPopup();
    if (QWindow* list = view()->window()->windowHandle(); list && !popupWatched_) {
        list->installEventFilter(this);
        popupWatched_ = true;
    }
}

bool FormComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Under a screen reader, Qt 6.4 holds each key until the reader has seen it, and then hands
    // it to the window it was pressed in. The Return that closes the level message, pressed while
    // a Return that picked from the list was still held, reaches the closed list and picks again:
    // a second message. Keys reach the list only while it is open.
    const QWidget* list = view()->window();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched == list->windowHandle() && !list->isVisible())
        return true;
    return QComboBox::eventFilter(watched, event);
}

void FormComboBox::keyPressEvent(QKeyEvent* event) {
    // The keyboard focus is on the box itself, which hands the keys on to its edit field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace vuklan

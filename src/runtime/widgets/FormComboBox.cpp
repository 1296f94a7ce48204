// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/widgets/FormComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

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

void FormComboBox::keyPressEvent(QKeyEvent* event) {
    // The keyboard focus is on the box itself, which hands the keys on to its edit field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/widgets/QtDialogs.h"

#include "runtime/Log.h"
#include "runtime/Texts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace vuklan {

namespace {
// A box opened in the middle of a handler shows the windows as they stand at that moment.
void bringWindowsUpToDate() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}
} // namespace

void QtDialogs::rtcMsgBox(const QString& prompt) {
    qCInfo(lcGame).noquote() << "message box:" << prompt;
    bringWindowsUpToDate();
    QMessageBox box(QMessageBox::NoIcon, texts::AppTitle, prompt, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtDialogs::rtcInputBox(const QString& prompt) {
    qCInfo(lcGame).noquote() << "input box:" << prompt;
    bringWindowsUpToDate();
    QInputDialog box;
    box.setWindowTitle(texts::AppTitle);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue();
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drop-down combo box of a form: an edit field where any text may be typed, and a list to pick
// from. Only a pick from the list (by the pointer, the arrow keys or the wheel) is its Click,
// reported by activated(): a typed text stays as typed, is never completed nor added to the
// list, and neither Return, Enter nor leaving the box turns it into a pick.

#include <QComboBox>

namespace vuklan {

class FormComboBox final : public QComboBox {
    Q_OBJECT

public:
    explicit FormComboBox(QWidget* parent);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool popupWatched_ = false;
};

} // namespace vuklan

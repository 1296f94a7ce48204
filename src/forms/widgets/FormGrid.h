// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of a form's labels (the field, the preview): one widget beneath them that stands for
// the grid as a whole. It can take the keyboard focus and then carries a focus mark, which the
// arrow keys move from cell to cell; it reports each move and each press of a key that stands for
// a mouse button. Pointer events pass through it to the window, as they do over the window's own
// background.

#include <QWidget>

#include <functional>
#include <vector>

namespace vuklan {

class FormLabel;

class FormGrid final : public QWidget {
    Q_OBJECT

public:
    // The cells in index order, row by row; the grid covers them.
    FormGrid(QWidget* parent, std::vector<FormLabel*> cells, int columns);

    int rows() const { return int(cells_.size()) / columns_; }
    int columns() const { return columns_; }
    FormLabel* cell(int index) const { return cells_[std::size_t(index)]; }
    int markedCell() const { return *markSource_; }
    // Where the focus mark stands. Another keeps it (the game, which moves it with the pointer
    // too): the grid only shows it there, and an arrow key asks onMarkMoved to move it. A grid
    // that never takes the focus keeps it on its first cell.
    void setMarkSource(const int* mark) { markSource_ = mark; }
    // The kept mark has left this cell: show it where it stands now.
    void markMoved(int from);
    // The mark stands on a whole row, shown in the selection's colours (a table of texts, where
    // a frame would cross the text): for each row, the first cell is where it is kept.
    void setMarkByRows(bool byRows) { markByRows_ = byRows; }
    bool marksRows() const { return markByRows_; }

    // An arrow key moves the focus mark to a cell, or the focus arrives by the keyboard.
    std::function<void(int cell)> onMarkMoved;
    // Space or Return (the left button), the context-menu key, Shift+F10 or R (the right one).
    std::function<void(Qt::MouseButton button)> onKeyPress;
    // N or Т, the letter of the Russian layout on the same key (Shift: backwards).
    std::function<void(bool backwards)> onNextPlace;
    // The grid has taken the keyboard, and assistive technology has been told of the marked cell.
    std::function<void()> onFocusTold;

    // What assistive technology is told of a cell (by default its caption), and of a column.
    std::function<QString(int cell)> cellText;
    std::function<QString(int column)> columnText;
    QString cellName(int cell) const;

    // Tells assistive technology that the marked cell has the focus (invoked by name, queued).
    Q_INVOKABLE void notifyMarkFocus();
    // Runs onFocusTold, once the focus of a keyboard's arrival has been told (invoked by name).
    Q_INVOKABLE void focusTold();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showMarkAt(int cell, bool shown);

    std::vector<FormLabel*> cells_;
    int columns_;
    static constexpr int kFirstCell = 0;
    const int* markSource_ = &kFirstCell;
    bool markByRows_ = false;
};

} // namespace vuklan

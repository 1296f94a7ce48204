// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/window/RecordsWindow.h"

#include "files/Picture.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"
#include "forms/Twips.h"
#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "forms/widgets/RaiseWindow.h"
#include "forms/widgets/ScreenReaderAnnouncer.h"
#include "records/RecordsFlow.h"
#include "texts/Texts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace vuklan {

namespace {
// A command button as the design's platform has it: with the focus, Space and Return both click
// it, although it is neither the window's default nor its cancel button.
class CommandButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
} // namespace

RecordsWindow::RecordsWindow(Dialogs& dialogs) : FormOwner(dialogs) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::RecordsCaption);
    resize(twips(4305), twips(3930));

    const QFont font = designFont(FontId::Times11);
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    for (int row = 0; row < kRecordRows; ++row) {
        const int top = 105 + 315 * row;
        names_[std::size_t(row)] = new FormLabel(this, form_.state.view(RecordsCell::Name, row),
                                                 twipsRect(105, top, 2955, 330), font, alignment);
        scores_[std::size_t(row)] = new FormLabel(this, form_.state.view(RecordsCell::Score, row),
                                                  twipsRect(3045, top, 1170, 330), font, alignment);
    }
    // The grid, for the keyboard and assistive technology: a table of names and scores. Tab
    // reaches it and the arrows move its mark from row to row; each row reads as its place, the
    // name and the score. It takes the focus only by the keyboard, and shows its mark only then.
    std::vector<FormLabel*> cells;
    for (int row = 0; row < kRecordRows; ++row) {
        cells.push_back(names_[std::size_t(row)]);
        cells.push_back(scores_[std::size_t(row)]);
    }
    auto* grid = new FormGrid(this, cells, 2);
    grid->setObjectName(QStringLiteral("Records"));
    grid->setAccessibleName(texts::RecordsCaption);
    grid->setFocusPolicy(Qt::TabFocus);
    grid->setMarkSource(&markedCell_);
    grid->setMarkByRows(true);
    grid->onMarkMoved = [this, grid](int cell) {
        const int from = std::exchange(markedCell_, cell - cell % 2); // the row's name cell
        grid->markMoved(from);
    };
    grid->cellText = [grid](int cell) {
        auto shown = [grid](int at) {
            const QString& text = grid->cell(at)->caption();
            return text.isEmpty() ? texts::EmptyCell : text;
        };
        if (cell % 2)
            return shown(cell);
        return texts::RecordRow.arg(cell / 2 + 1).arg(shown(cell), shown(cell + 1));
    };
    grid->columnText = [](int column) {
        return column == 0 ? texts::NameColumn : texts::ScoreColumn;
    };
    command1_ = new CommandButton(texts::Ok, this);
    command1_->setGeometry(twipsRect(1365, 3360, 1800, 435));
    command1_->setAutoDefault(false);
    command1_->setDefault(false);
    connect(command1_, &QPushButton::clicked, this, &QWidget::close);
    command1_->setFocus();
    setTabOrder(command1_, grid);
    setTabOrder(grid, command1_);
    // Esc closes the window as OK does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    announcer_ = std::make_unique<ScreenReaderAnnouncer>(this);
    form_.state.setObserver(this);

    // The Load event.
    setPicture(loadPicture(texts::PictureFileName));
}

RecordsWindow::~RecordsWindow() {
    form_.state.setObserver(nullptr);
}

void RecordsWindow::cellChanged(RecordsCell cell, int row) {
    (cell == RecordsCell::Score ? scores_ : names_)[std::size_t(row)]->sync();
}

void RecordsWindow::announce(const QString& text) {
    if (!announcer_->listening())
        return;
    pendingAnnouncement_ = text;
    if (isActiveWindow())
        announcePending();
}

void RecordsWindow::announcePending() {
    // Once the events of the window's arrival are out.
    if (!pendingAnnouncement_.isEmpty())
        announcer_->announceSoon(std::exchange(pendingAnnouncement_, QString()));
}

void RecordsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The button shows its focus ring from the window's first arrival on, as after a Tab:
        // Qt shows it only once the keyboard has moved the focus.
        if (!arrived_) {
            arrived_ = true;
            setAttribute(Qt::WA_KeyboardFocusChange);
            update();
        }
        // After the window's own focus has been told.
        announcePending();
    }
    FormWindow::changeEvent(event);
}

void RecordsWindow::closeEvent(QCloseEvent* event) {
    // The Unload event: whatever closes the window, the table goes to the file first (once).
    form_.windowClosing();
    event->accept();
}

RecordsWindowHolder::RecordsWindowHolder(Dialogs& dialogs) : dialogs_(dialogs) {}

RecordsWindowHolder::~RecordsWindowHolder() {
    delete window_.data();
}

RecordsWindow* RecordsWindowHolder::window() const {
    return window_ && window_->form().stage() != RecordsStage::Unloading ? window_.data() : nullptr;
}

RecordsRules* RecordsWindowHolder::loaded() {
    if (!window())
        window_.clear(); // one on its way out is not the sequences' any more
    return window_ ? &window_->form() : nullptr;
}

RecordsRules& RecordsWindowHolder::load() {
    if (!window())
        window_ = new RecordsWindow(dialogs_);
    return window_->form();
}

void RecordsWindowHolder::show() {
    raiseWindow(window_); // a minimised one comes back too
}

void RecordsWindowHolder::showRecords() {
    RecordsFlow(*this, dialogs_).showRecords();
}

void RecordsWindowHolder::giveUp(double result) {
    RecordsFlow(*this, dialogs_).giveUp(result);
}

void RecordsWindowHolder::close() {
    if (RecordsWindow* open = window())
        open->close();
}

void RecordsWindowHolder::writeRecords() {
    if (RecordsWindow* open = window())
        open->form().writeRecords();
}

} // namespace vuklan

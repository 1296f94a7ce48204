// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records window "Лучшие результаты": the ten rows of the records table, names on the left
// and scores on the right, and an OK button. Its cells show the window's state while it is open;
// closing it writes them to the records file. The game has one such window at a time, kept by a
// RecordsWindowHolder and owned by no other window: it stays open when the main window closes.

#include "forms/widgets/FormWindow.h"
#include "records/RecordsFlow.h"
#include "records/RecordsRules.h"

#include <QPointer>

#include <array>
#include <memory>

class QPushButton;

namespace vuklan {

class Dialogs;
class FormLabel;
class ScreenReaderAnnouncer;

class RecordsWindow final : private FormOwner<RecordsRules>,
                            public FormWindow,
                            private RecordsObserver {
public:
    // Makes the window and runs its Load event.
    explicit RecordsWindow(Dialogs& dialogs);
    ~RecordsWindow() override;

    RecordsRules& form() { return form_; }
    const RecordsTable& table() const { return form_.state.table(); }
    QPushButton* okButton() const { return command1_; }
    // Tells a screen reader what the window shows, once the window is the active one (so that
    // what the reader says of the window's arrival does not cut it off).
    void announce(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void announcePending();
    void cellChanged(RecordsCell cell, int row) override;

    std::array<FormLabel*, kRecordRows> scores_{}; // score cells
    std::array<FormLabel*, kRecordRows> names_{};  // name cells
    QPushButton* command1_ = nullptr;
    std::unique_ptr<ScreenReaderAnnouncer> announcer_;
    QString pendingAnnouncement_;
    int markedCell_ = 0;   // the name cell of the row that the table's mark is on
    bool arrived_ = false; // whether the window has been the active one
};

// The game's one records window: made when the records are first shown and again after each
// closing, and deleted with the holder if it is still there. The records' sequences
// (RecordsFlow) run on it.
class RecordsWindowHolder final : public RecordsWindows {
public:
    explicit RecordsWindowHolder(Dialogs& dialogs);
    ~RecordsWindowHolder() override;
    RecordsWindowHolder(const RecordsWindowHolder&) = delete;
    RecordsWindowHolder& operator=(const RecordsWindowHolder&) = delete;

    // The loaded window, or none (a closed window counts as unloaded at once, although it is
    // destroyed only when the event loop comes back).
    RecordsWindow* window() const;

    // "Рекорды": opens the window with the table from the file.
    void showRecords();
    // "Сдаюсь": opens the window, and enters the result with the player's name if it ranks.
    void giveUp(double result);
    // Closes an open window as its close box does, so that its table reaches the file.
    void close();
    // Writes an open window's table to the file, and the window stays open.
    void writeRecords();

private:
    RecordsRules* loaded() override;
    RecordsRules& load() override;
    bool isOpen() const override { return !window_.isNull(); }
    void show() override;
    void announce(const QString& text) override { window_->announce(text); }

    Dialogs& dialogs_;
    // The window that loaded() or load() gave last, while it exists.
    QPointer<RecordsWindow> window_;
};

} // namespace vuklan

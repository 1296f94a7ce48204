// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records window "Лучшие результаты": the ten rows of the records table, names on the left
// and scores on the right, and an OK button. Its cells show the window's state while it is open;
// closing it writes them to the records file. There is one such window, with no owner: it stays
// open when the main window closes.

#include "forms/widgets/FormWindow.h"
#include "records/RecordsRules.h"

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
    // Loads the window (creating it and running its Load event) unless it is loaded already.
    static RecordsWindow* Load(Dialogs& dialogs);
    // The loaded window, or none (a closed window counts as unloaded at once, although it is
    // destroyed only when the event loop comes back).
    static RecordsWindow* loaded();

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
    explicit RecordsWindow(Dialogs& dialogs);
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

// The records' sequences (RecordsFlow) on this window.
// "Рекорды": opens the window with the table from the file.
void showRecords(Dialogs& dialogs);
// "Сдаюсь": opens the window, and enters the result with the player's name if it ranks.
void giveUp(Dialogs& dialogs, double result);

} // namespace vuklan

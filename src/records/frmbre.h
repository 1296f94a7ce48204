#pragma once
// The records window "Лучшие результаты": the ten rows of the records table, names on the left
// and scores on the right, and an OK button. Its cells are the table while it is open; closing it
// writes them to the records file. There is one such window, with no owner: it stays open when
// the main window closes.

#include "records/RecordsTable.h"
#include "runtime/LabelState.h"
#include "runtime/widgets/FormWindow.h"

#include <array>

class Dialogs;
class FormLabel;
class QPushButton;

class frmbre final : public FormWindow {
public:
    // Loads the window (creating it and running its Load event) unless it is loaded already.
    static frmbre* Load(Dialogs& dialogs);
    // The loaded window, or none (a closed window counts as unloaded at once).
    static frmbre* loaded();

    RecordsTable table() const;
    void setName(int row, const QString& name);
    void setScore(int row, const QString& score);
    void setTable(const RecordsTable& table);

    // Fills the cells from the records file; a file that cannot be read is reported, and then the
    // window will not write over it.
    void readRecords();
    // Stores the cells in the records file, unless the file could not be read.
    void writeRecords();
    // Whether the last reading found the file readable (or missing): what is entered can be kept.
    bool fileReadable() const { return fileReadable_; }

    QPushButton* okButton() const { return command1_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmbre(Dialogs& dialogs);

    Dialogs& dialogs_;
    std::array<LabelState, kRecordRows> label1_; // scores
    std::array<LabelState, kRecordRows> label2_; // names
    std::array<FormLabel*, kRecordRows> scoreCells_{};
    std::array<FormLabel*, kRecordRows> nameCells_{};
    QPushButton* command1_ = nullptr;
    bool fileReadable_ = true;
    bool unloaded_ = false; // closed, waiting to be destroyed
};

// "Рекорды": opens the window with the table from the file.
void ShowRecords(Dialogs& dialogs);

// "Сдаюсь": opens the window, and enters the result (the remaining counter's text, read as a
// number) with the player's name if it ranks.
void GiveUp(Dialogs& dialogs, const QString& remainingCaption);

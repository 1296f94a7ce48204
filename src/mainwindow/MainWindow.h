// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window "Вуклан": the field, the preview of the current piece, the counters, the menu
// labels, the difficulty box and the credits box, each at its designed place. It forwards every
// event of its controls to the game's handler and shows the game's state.

#include "forms/widgets/FormWindow.h"
#include "game/Game.h"

#include <array>
#include <memory>

class QComboBox;
class QTextEdit;

namespace vuklan {

class Dialogs;
struct ControlSpec;
class FormGrid;
class FormLabel;

class RandomSource;
class RecordsWindowHolder;
class ScreenReaderAnnouncer;

class MainWindow final : private FormOwner<Game>,
                         public FormWindow,
                         private StateObserver,
                         private GameWindows {
public:
    // The records window that "Рекорды" and "Сдаюсь" open is the holder's.
    MainWindow(RandomSource& random, Dialogs& dialogs, RecordsWindowHolder& records);
    ~MainWindow() override;

    Game& form() { return form_; }

    FormLabel* square(int index) const;
    FormLabel* previewCell(int index) const;
    FormLabel* label(Control control, int index = 0) const;
    QWidget* control(const char* name, int index = 0) const;
    QComboBox* levelBox() const { return levelBox_; }
    FormGrid* field() const { return field_; }
    FormGrid* preview() const { return previewGrid_; }
    QTextEdit* creditsBox() const { return creditsBox_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void paintSurface(QPainter& painter) override;

private:
    void squareChanged(int square) override;
    void labelChanged(Control control, int index) override;
    void focusMarkMoved(int from) override;
    void showRecordsWindow() override;
    void enterResultOf(double remaining) override;
    void closeMainWindow() override;

    // Making the controls, in three steps: make them, connect their events, then the rest.
    void buildControls();
    void makeGrids();
    void makeControl(const ControlSpec& design);
    FormLabel* addLabel(LabelView state, const QRect& geometry, const QFont& font);
    FormLabel* makeLabel(const ControlSpec& design);
    QComboBox* makeComboBox(const ControlSpec& design);
    QTextEdit* makeTextBox(const ControlSpec& design);
    void connectPointer();
    void connectFieldKeys();
    void orderFocus();
    void describeForScreenReaders();
    void addShortcuts();

    Dialogs& dialogs_;
    RecordsWindowHolder& records_;
    std::array<FormLabel*, kLabels> labels_{}; // at their places in the state's list
    QComboBox* levelBox_ = nullptr;
    FormGrid* field_ = nullptr;
    FormGrid* previewGrid_ = nullptr;
    QTextEdit* creditsBox_ = nullptr;
    std::unique_ptr<ScreenReaderAnnouncer> announcer_;
};

} // namespace vuklan

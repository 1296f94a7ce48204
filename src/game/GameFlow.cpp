#include "game/MainForm.h"
#include "runtime/Conversions.h"
#include "runtime/Dialogs.h"
#include "runtime/Random.h"
#include "runtime/Texts.h"

MainForm::MainForm(RandomSource& random, Dialogs& dialogs) : random_(random), dialogs_(dialogs) {}

void MainForm::setLabel7Caption(const QString& caption) {
    if (state.setCaption(Control::Label7, 0, caption))
        Label7_Change();
}

void MainForm::openRandomSquares(int draws) {
    for (int n = 0; n < draws; ++n)
        state.setVisible(Control::Label1, int(random_.rtcRandomNext() * kSquares), false);
}

void MainForm::NewGame() {
    for (int square = 0; square < kSquares; ++square)
        state.setVisible(Control::Label1, square, true);
    // Exact comparisons: any other text, however close, opens nothing.
    if (state.combo1Text == texts::LevelEasy)
        openRandomSquares(21);
    if (state.combo1Text == texts::LevelHard)
        openRandomSquares(41);
    if (state.combo1Text == texts::LevelVeryHard)
        openRandomSquares(61);
    setLabel7Caption(numberToText(CountClosed()));
    DealPiece();
    Tecdet();
    state.setCaption(Control::Label5, 0, QStringLiteral("3"));
}

void MainForm::Label3_Click() {
    if (!(rtcR8ValFromBstr(state.label(Control::Label5).caption) > 0))
        return;
    state.setCaption(Control::Label5, 0,
                     numberToText(rtcR8ValFromBstr(state.label(Control::Label5).caption) - 1));
    DealPiece();
    Tecdet();
}

void MainForm::Label7_Change() {
    if (rtcR8ValFromBstr(state.label(Control::Label7).caption) == 0)
        dialogs_.rtcMsgBox(texts::AllOpenMessage);
}

void MainForm::Combo1_Click() {
    dialogs_.rtcMsgBox(texts::LevelMessage);
}

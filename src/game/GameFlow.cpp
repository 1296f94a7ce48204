// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Conversions.h"
#include "forms/Dialogs.h"
#include "forms/Random.h"
#include "game/MainForm.h"
#include "texts/Texts.h"

namespace vuklan {

MainForm::MainForm(RandomSource& random, Dialogs& dialogs, MainFormWindows* windows)
    : random_(random), dialogs_(dialogs), windows_(windows) {}

double MainForm::captionNumber(Control counter) const {
    return textToNumber(state.label(counter).caption);
}

void MainForm::setLabel7Caption(const QString& caption) {
    if (state.setCaption(Control::Label7, 0, caption))
        Label7_Change();
}

void MainForm::openRandomSquares(int draws) {
    for (int n = 0; n < draws; ++n)
        state.openSquare(int(random_.rtcRandomNext() * kSquares));
}

void MainForm::NewGame() {
    for (int square = 0; square < kSquares; ++square)
        state.closeSquare(square);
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
    state.setCaption(Control::Label5, 0, kSkipsPerGame);
    pointerMarks_ = false;
    keysTold_ = false;
    if (announcing())
        announce(texts::NewGameStarted.arg(state.combo1Text, state.label(Control::Label7).caption,
                                           dealtPieceWords()));
}

void MainForm::Label3_Click() {
    if (!(captionNumber(Control::Label5) > 0)) {
        if (announcing())
            announce(texts::NoSkipsLeft);
        return;
    }
    state.setCaption(Control::Label5, 0, numberToText(captionNumber(Control::Label5) - 1));
    DealPiece();
    Tecdet();
    pointerMarks_ = false;
    if (announcing())
        announce(texts::PieceSkipped.arg(state.label(Control::Label5).caption, dealtPieceWords()));
}

void MainForm::Label7_Change() {
    if (captionNumber(Control::Label7) == 0)
        dialogs_.rtcMsgBox(texts::AllOpenMessage);
}

void MainForm::Combo1_Click() {
    dialogs_.rtcMsgBox(texts::LevelMessage);
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the game as the handlers of the main window's events: every handler of the
// window's controls is here. They work on the window's state alone and need no widgets, so tests
// drive them directly; the window makes the controls and forwards their events to these.

#include "game/GameState.h"

#include <array>

namespace vuklan {

class Announcer;
class Dialogs;
class RandomSource;

// Buttons as the MouseDown event numbers them.
namespace mouse_button {
inline constexpr std::int16_t Left = 1;
inline constexpr std::int16_t Right = 2;
inline constexpr std::int16_t Middle = 4;
inline constexpr std::int16_t Other = 8; // any further button: it neither turns nor places
} // namespace mouse_button

// The windows that the main window's commands open and close: the records window, and the main
// window itself. The main window puts itself in; tests put in one that records the calls.
class GameWindows {
public:
    virtual ~GameWindows() = default;
    // "Рекорды": loads the records window, reads the file into it and shows it (ShowRecords).
    virtual void showRecordsWindow() = 0;
    // "Сдаюсь": opens the records window and enters the result there, if it ranks (GiveUp). The
    // result is what remains to open, as the remaining counter's caption reads.
    virtual void enterResultOf(double remaining) = 0;
    // "Выход": unloads the main window.
    virtual void closeMainWindow() = 0;
};

class Game {
public:
    Game(RandomSource& random, Dialogs& dialogs, GameWindows* windows = nullptr);

    GameState state;

    // Where a screen reader hears what each action did (none: nobody listens).
    void setAnnouncer(Announcer* announcer) { announcer_ = announcer; }

    // The current piece.
    void dealPiece();
    void showPreview();

    // The field.
    void markAt(std::int16_t index);
    void pressOnField(std::int16_t button);
    int countClosed() const;

    // One pointer: the pointer and the keys on the field act as one pointer, and no mix of them
    // reaches a state that the pointer alone could not. The focus mark stands where the pointer
    // last marked.
    // The pointer moves over a closed square: the marking pass, and the focus mark moves there.
    void pointerMove(std::int16_t square);
    // A button pressed over a closed square. When something other than the pointer itself changed
    // the field or the piece since the pointer's last pass, the pass runs there again first.
    void pointerDown(std::int16_t square, std::int16_t button);
    // The focus mark moved by a key, or arrived with the focus: the pointer arriving at a square.
    void markMove(int square);
    // A key that stands for a button: the pointer after a small move within the marked square,
    // then the press; after a turn the pass runs again, so the new shape shows at the mark.
    void keyDown(std::int16_t button);
    // N, or Shift+N (backwards): the mark goes to the next square in reading order where the
    // piece, as it is turned now, fits on closed squares, wrapping round; the piece shows there
    // as if the pointer had come. Told: that square and how many places the piece has. Where it
    // has none in this turn, the mark goes where the nearest turn with a place fits.
    void nextPlaceKey(bool backwards);

    // The keys of the field in one sentence: the first time the field takes the keyboard in a
    // game, and on a key of its own.
    void fieldFocused();
    void keysKey();

    // The game flow.
    void newGame();
    void skipPiece();
    void remainingChanged();
    void levelPicked();

    // The menu and the give-up.
    void menuCommand(std::int16_t index);
    void giveUp();

    // Pointer feedback: the clickable labels light up under the pointer and go back when it
    // crosses the window's own background.
    void hoverMenu(std::int16_t index);
    void hoverSkip();
    void hoverGiveUp();
    void hoverBackground();

    // The remaining counter; a new text raises its Change event before this returns.
    void setRemainingCaption(const QString& caption);

    // Whether the piece of this kind has a place on the field, in any of its turns.
    bool fitsSomewhere(PieceKindValue kind) const;
    // How many squares a piece of this kind, as it is turned, can be placed at.
    int placesFor(PieceKindValue kind) const;

private:
    // The squares a piece of this kind pointed at this square covers, when it fits there; how
    // many of them (0: it does not fit).
    std::size_t placeAt(PieceKindValue kind, int index, std::array<int, 5>& squares) const;
    // Whether a piece of this kind pointed at this closed square fits there.
    bool fitsAt(PieceKindValue kind, int square) const;
    // The next square after the focus mark in reading order (or before it) where a piece of this
    // kind fits, wrapping round; -1 where it fits nowhere.
    int nextPlace(PieceKindValue kind, bool backwards) const;
    void openRandomSquares(int draws);
    // A counter's caption read as a number.
    double captionNumber(Control counter) const;
    void paintMenu(int highlighted);

    // A press of a button on the field, and what the screen reader hears of it.
    void press(std::int16_t button);

    // What the screen reader hears.
    bool announcing() const;
    void announce(const QString& text);
    // The current piece in words: its size and its rows.
    QString pieceWords() const;
    // The same for a piece just dealt, and whether it has a place left.
    QString dealtPieceWords() const;
    void announcePlacement(int opened);

    RandomSource& random_;
    Dialogs& dialogs_;
    GameWindows* windows_;
    Announcer* announcer_ = nullptr;
    // Whether the marks are the pointer's own: nothing but the pointer has changed the field or
    // the piece since its last marking pass.
    bool pointerMarks_ = false;
    // Whether the field's keys were told in this game.
    bool keysTold_ = false;
};

} // namespace vuklan

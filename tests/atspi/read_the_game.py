#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running game as a screen reader does, through AT-SPI: the field as a table of squares,
# a counter, the menu labels as buttons; presses "Справка" and finds the help box it opens.
import sys
import time

import pyatspi

passed = 0
failed = 0


def check(what, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok:", what, detail)
    else:
        failed += 1
        print("FAIL:", what, detail)


def find_app(name, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for d in descendants(node):
        if d.getRole() == role and (name is None or d.name == name):
            return d
    return None


app = find_app("vuklan")
check("the game is on the accessibility bus", app is not None)
if app is None:
    print(f"{passed} passed, {failed} failed")
    sys.exit(1)

frame = find(app, pyatspi.ROLE_FRAME, "Вуклан")
check("its main window", frame is not None)

field = find(frame, pyatspi.ROLE_TABLE, "Игровое поле")
check("the field is a table", field is not None)
if field is not None:
    table = field.queryTable()
    check("of 10 rows and 10 columns", (table.nRows, table.nColumns) == (10, 10),
          f"{table.nRows} x {table.nColumns}")
    square = table.getAccessibleAt(4, 6)
    check("a square reads its row, column and state",
          square.getRole() == pyatspi.ROLE_TABLE_CELL and
          square.name == "Ряд 5, столбец 7: закрыт", repr(square.name))
    print("a square:", square.name)

preview = find(frame, pyatspi.ROLE_TABLE, "Текущая деталь")
check("the preview is a table of 4 x 4",
      preview is not None and (preview.queryTable().nRows, preview.queryTable().nColumns) == (4, 4))

counter = find(frame, pyatspi.ROLE_LABEL, "Осталось открыть: 100")
check("the remaining counter reads its value", counter is not None)
if counter is not None:
    print("a counter:", counter.name)

skip = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Пропустить деталь")
check("the skip is a button in the tab order, with its key",
      skip is not None and skip.getState().contains(pyatspi.STATE_FOCUSABLE) and
      skip.queryAction().getKeyBinding(0) == ";;П")

help_button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Справка")
check("a menu label is a button", help_button is not None)
if help_button is not None:
    print("a menu label:", help_button.name, "(push button)")
    action = help_button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("whose action is a press", "Press" in names, repr(names))
    check("and says its key", action.getKeyBinding(names.index("Press")) == ";;F1",
          repr(action.getKeyBinding(names.index("Press"))))
    action.doAction(names.index("Press"))
    end = time.time() + 5
    box = None
    while time.time() < end and box is None:
        for window in app:
            if window is not None and window.name == "Vuklan":
                box = window
        time.sleep(0.2)
    check("pressing it opens the help box", box is not None)

print(f"{passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)

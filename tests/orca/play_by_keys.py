#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# play_by_keys.py GAME WORK: a short game by keys alone, under Orca, as a blind player has it.
# Starts the accessibility bus, speech-dispatcher, Orca and the game; presses keys with xdotool;
# after each step reads what Orca said (one line per utterance in WORK/spoken.txt) and checks it.
import os
import re
import subprocess
import sys
import time

from orca.orca_platform import version as orca_version

game, work = sys.argv[1], sys.argv[2]
spoken = os.path.join(work, "spoken.txt")
folder = os.path.join(work, "game")
log = open(os.path.join(work, "processes.log"), "w")
processes = []
passed = failed = 0

# What differs between the releases, for the patterns below. The game built with Qt 6.8 sends its
# messages as announcements, which Orca speaks as they stand; with Qt 6.4 they come from a
# notification widget, which Orca 43 speaks after the word "notification".
qt_version = tuple(int(n) for n in os.environ.get("VUKLAN_QT_VERSION", "6.4").split(".")[:2])
ANNOUNCED = "^" if qt_version >= (6, 8) else "^notification "
ORCA = int(orca_version.split(".")[0])


def said(orca43, orca48):
    """What Orca 43 (Debian 12) says, or what Orca 48 (Debian 13) says in its place."""
    return orca43 if ORCA < 48 else orca48


def button(name, key, description=""):
    """A button with its key: Orca 43 says them in one, Orca 48 the key on its own, with the
    button's description."""
    return said([rf"^{name} push button {key}\.$"],
                [rf"^{name} button\.$", rf"^{key}{' ' + description if description else ''}\.?$"])


def check(what, ok, detail=""):
    global passed, failed
    passed += bool(ok)
    failed += not ok
    print("ok:" if ok else "FAIL:", what, detail if not ok else "")


def start(args, **kwargs):
    process = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, **kwargs)
    processes.append(process)
    return process


def heard():
    try:
        with open(spoken, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def wait_for(start_line, patterns, seconds=8):
    """Waits until every pattern is among the lines said since start_line; then until Orca is
    quiet. Gives those lines."""
    end = time.time() + seconds
    while time.time() < end:
        lines = heard()[start_line:]
        if all(any(re.search(p, line) for line in lines) for p in patterns):
            break
        time.sleep(0.05)
    # Quiet: nothing new for a moment.
    count, still = len(heard()), time.time()
    while time.time() - still < 0.15 and time.time() < end + 2:
        time.sleep(0.05)
        if len(heard()) != count:
            count, still = len(heard()), time.time()
    return heard()[start_line:]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=log, stderr=subprocess.STDOUT)


def step(name, keys, patterns, seconds=8):
    """Presses the keys (a "type:" entry types a text), waits for the patterns, prints what was
    said and checks that every pattern was."""
    first = len(heard())
    for key in keys:
        if key.startswith("type:"):
            xdotool("type", "--delay", "60", key[5:])
        else:
            xdotool("key", key)
    lines = wait_for(first, patterns, seconds)
    print(f"--- {name} [{' '.join(keys)}]")
    for line in lines:
        print("    " + line)
    for p in patterns:
        check(f"{name}: {p}", any(re.search(p, line) for line in lines))
    return lines


def finish():
    for process in reversed(processes):
        process.terminate()
    for process in processes:
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
    # Every utterance came in a language that the speech module knows, so it wrote its letters.
    try:
        with open(os.path.join(work, "languages.txt"), encoding="utf-8") as f:
            languages = set(f.read().split())
    except FileNotFoundError:
        languages = set()
    check("every utterance in a language the speech module knows",
          languages and languages <= set(os.environ["VUKLAN_SPEECH_LANGUAGES"].split()),
          repr(languages))
    print(f"{passed} passed, {failed} failed")
    sys.exit(0 if failed == 0 and passed > 0 else 1)


# What the game says in its own words, whatever words Orca adds around them (its role names, a
# notification's mark): the keys of the field, the next place of the piece, the records by rows.
def keys_told_on_arrival(since):
    """The field's keys in one sentence, told once as the field first takes the keyboard."""
    lines = wait_for(since, [KEYS_SENTENCE])
    print("--- the keys told on the field's arrival")
    for line in lines[-3:]:
        print("    " + line)
    check("the keys told once on arrival", sum(bool(re.search(KEYS_SENTENCE, l)) for l in lines) == 1,
          repr(lines))


def next_place_by_key(remaining):
    """N and Shift+N go to the places of the piece, Т as N; Space places there; F2 tells the keys
    again. Gives the squares then remaining."""
    place = r"Ряд \d+, столбец \d+\. Мест для детали: \d+\."
    step("N: the next place", ["n"], [place, r"Ряд \d+, столбец \d+: закрыт, под деталью"])
    step("Shift+N: the place before", ["shift+n"], [place])
    step("Т, N on the Russian layout", ["Cyrillic_te"], [place])
    lines = step("Space places it", ["space"],
                 [r"Открыто квадратов: \d\. Осталось открыть: \d+\. Следующая деталь: .*; "
                  r"на отметке: ряд \d, клетка \d\."])
    opened = [m for m in (re.search(r"Осталось открыть: (\d+)\. Следующая", l) for l in lines) if m]
    step("F2 tells the keys", ["F2"], [KEYS_SENTENCE])
    return opened[0][1] if opened else remaining


def records_table_by_keys(remaining):
    """Tab from OK to the table, read by rows; the arrows move; Tab back to OK."""
    step("Tab to the records table", ["Tab"], [rf"^1\. Ира, {remaining}"])
    step("Down: the next row", ["Down"], [r"^2\. пусто, 100"])
    step("Tab back to OK", ["Tab"], [r"^OK"])


KEYS_SENTENCE = (r"Клавиши: N \(Т\) — следующее место, Shift\+N — предыдущее, пробел — поставить, "
                 r"R \(К\) — повернуть, G \(П\) — пропустить, C \(С\) — сдаться, стрелки — по "
                 r"квадратам, F2 — повторить\.")


began = time.time()
start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
start(["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(work, "speechd"),
       "-S", os.path.join(work, "runtime", "speechd.sock"), "-P", os.path.join(work, "speechd.pid")])
start(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_orca.py"),
       os.path.join(work, "orca")])
lines = wait_for(0, [r"^Screen reader on\.$"], 20)
check("Orca speaks", "Screen reader on." in lines)
if failed:
    finish()

# The Russian letters get keys of their own before the game starts: xdotool would otherwise
# change the keyboard map for each, and a key pressed while the map changes can be lost.
keymap = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True).stdout.splitlines()
spare = [line.split()[1] for line in keymap
         if len(line.split()) == 3 and line.split()[2] == "=" and line.split()[1] != "8"]
for letter in ["Cyrillic_ka", "Cyrillic_pe", "Cyrillic_I", "Cyrillic_er", "Cyrillic_a",
               "Cyrillic_te"]:
    subprocess.run(["xmodmap", "-e", f"keycode {spare.pop(0)} = {letter}"], check=True)

# A window manager gives the focus back to the game's windows as a desktop does.
start(["openbox"])
end = time.time() + 10
while time.time() < end and subprocess.run(["wmctrl", "-m"], capture_output=True).returncode:
    time.sleep(0.05)
xdotool("mousemove", "790", "590")  # the pointer away from the game's window
environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
first = len(heard())
start([game], cwd=folder, env=environment)
window = ""
end = time.time() + 10
while not window and time.time() < end:
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Вуклан$"],
                           capture_output=True, text=True)
    window = found.stdout.split()[0] if found.stdout.split() else ""
    time.sleep(0.1)
check("the game's window opens", window != "")
if not window:
    finish()
xdotool("windowfocus", "--sync", window)
lines = wait_for(first, [r"^Вуклан frame\.?$", r"read only text"])
print("--- the game starts")
for line in lines:
    print("    " + line)
check("the window and the credits box are said",
      any(re.search(r"^Вуклан frame\.?$", line) for line in lines))
print(f"    ({time.time() - began:.1f} s to here)")

# The level box: named by its tooltip's words, its level as its value. (Orca 43 reads out the
# text that Tab selects in the box too; Orca 48 says the box's text and its value in one.)
lines = step("Tab to the level box", ["Tab"],
             said([r"^Уровень сложности\. editable combo box\.$"],
                  [r"^Уровень сложности\. очень легко editable combo box очень легко\.$"]))
check("the level said once as the box's value",
      said(lines.count("очень легко.") == 1, not any(line == "очень легко." for line in lines)),
      repr(lines))

# The field: the marked square on arrival.
arrival = len(heard())
step("Tab to the field", ["Tab"],
     said([r"Игровое поле", r"^Ряд 1, столбец 1: закрыт"], [r"^Ряд 1, столбец 1: закрыт"]))
keys_told_on_arrival(arrival)
step("Ctrl+N: a new game", ["ctrl+n"],
     [ANNOUNCED + r"Новая игра, уровень «очень легко»\. Осталось открыть: 100\. Деталь: "
      r"\d квадрат"])

# Ten messages in a row, a turn and a new game by turns: each is said with its own text, not with
# one said before (a screen reader may keep the text that a notice had the first time).
previous = None
for n in range(1, 11):
    if n % 2:
        lines = step(f"message {n}: R turns", ["r"],
                     [ANNOUNCED + r"Поворот: \d квадрат.*\. Здесь (не )?помещается\.$"])
    else:
        lines = step(f"message {n}: Ctrl+N starts anew", ["ctrl+n"],
                     [ANNOUNCED + r"Новая игра, уровень «очень легко»\. Осталось открыть: 100\. "])
    messages = [line for line in lines if re.search(ANNOUNCED + r"(Поворот|Новая игра)", line)]
    check(f"message {n} said once, and not as the one before",
          len(messages) == 1 and messages[0] != previous, repr(messages))
    previous = messages[0] if messages else None

# Every piece that is dealt fits at square 20 of a closed field.
step("Down", ["Down"], [r"^Ряд 2, столбец 1: "])
step("Down again", ["Down"], [r"^Ряд 3, столбец 1: закрыт, под деталью\.$"])
lines = step("Space places the piece", ["space"],
             [ANNOUNCED + r"Открыто квадратов: \d\. Осталось открыть: \d+\. Следующая деталь: "
              r"\d квадрат"])
placed = [re.search(r"Открыто квадратов: (\d)\. Осталось открыть: (\d+)\.", line)
          for line in lines]
placed = [m for m in placed if m]
check("the squares opened and those remaining make 100",
      placed and int(placed[0][1]) + int(placed[0][2]) == 100)
remaining = placed[0][2] if placed else "?"

# The row of the placed piece, read whole: open squares stay in the table.
step("Down", ["Down"], [r"^Ряд 4, столбец 10: "])
lines = step("Up: the row read again", ["Up"],
             [r"^Ряд 3, столбец 1: открыт\.$", r"^Ряд 3, столбец 10: "])
check("all ten squares of the row are read",
      sorted({int(m[1]) for m in (re.match(r"Ряд 3, столбец (\d+):", l) for l in lines) if m})
      == list(range(1, 11)))

for row in (4, 5, 6):
    step("Down", ["Down"], [rf"^Ряд {row}, столбец 1: "])
step("R turns the piece", ["r"],
     [ANNOUNCED + r"Поворот: \d квадрат.*\. Здесь (не )?помещается\.$"])
step("К turns it on the Russian layout", ["Cyrillic_ka"], [ANNOUNCED + r"Поворот: "])
step("П skips the piece on the Russian layout", ["Cyrillic_pe"],
     [ANNOUNCED + r"Деталь заменена\. Осталось замен: 2\. Новая деталь: \d квадрат"])
step("G skips on the Latin layout", ["g"],
     [ANNOUNCED + r"Деталь заменена\. Осталось замен: 1\. "])

remaining = next_place_by_key(remaining)

# The two buttons after the field in the tab order, each with its key.
step("Tab to the skip", ["Tab"], button("Пропустить деталь", "П"))
step("Tab to the give-up", ["Tab"], button("Сдаюсь", "С", "Внести результат в таблицу рекордов"))
# Orca 48 says the text field, or, where it has moved there silently, the field's name when the
# box tells it again.
step("Return gives up: the name box", ["Return"], said([r"Ваше имя"], [r"^Ваше имя( text)?\.$"]))
step("A name typed", ["type:Ира"], [r"^а\s*$"])
step("Return: the entry told", ["Return"],
     [ANNOUNCED + rf"Результат {remaining} внесён в таблицу рекордов: место 1\."])
records_table_by_keys(remaining)
step("Return on OK closes the records", ["Return"],
     said([r"Вуклан frame"], button("Сдаюсь", "С", "Внести результат в таблицу рекордов")))

time.sleep(0.3)
try:
    with open(os.path.join(folder, "result.vuk"), "rb") as f:
        table = f.read().decode("cp1251").split("\r\n")
except OSError:
    table = []
check("the records file holds the name and the result",
      len(table) > 10 and table[0] == "Ира" and table[10] == remaining, repr(table[:11]))
# A level picked from the open list: its message once. (Qt 6.4 hands a key held for the screen
# reader to the list again after it closed, which picked a second time.)
step("Shift+Tab to the skip", ["shift+Tab"], button("Пропустить деталь", "П"))
step("Shift+Tab to the field", ["shift+Tab"], said([r"^Игровое поле"], [r"^Ряд 6, столбец 1: "]))
step("Shift+Tab to the level box", ["shift+Tab"], [r"editable combo box"])
step("Alt+Down opens the list", ["alt+Down"], said([r"^List with 4 items"], [r"^очень легко\.$"]))
step("Down", ["Down"], [r"^легко\.$"])
step("Return picks", ["Return"],
     [r"^Для того, чтобы изменения вступили в силу начните новую игру\.?$"])
first = len(heard())
step("Return closes the message", ["Return"], [r"editable combo box"])
time.sleep(1.5)
lines = heard()[first:]
check("no second message", not any("вступили в силу" in line for line in lines), repr(lines))
print(f"    ({time.time() - began:.1f} s in all)")
finish()

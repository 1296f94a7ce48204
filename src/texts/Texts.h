// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the player can read, in one place: captions, tooltips, messages and the reasons a
// file could not be read or written.

#include <QString>

namespace vuklan {

namespace texts {
inline const QString AppTitle = QStringLiteral("Vuklan");
inline const QString MainCaption = QStringLiteral("Вуклан");
inline const QString RecordsCaption = QStringLiteral("Лучшие результаты");

inline const QString PreviewCaption = QStringLiteral("Текущая  деталь");
inline const QString Skip = QStringLiteral("Пропустить деталь");
inline const QString Remaining = QStringLiteral("Осталось открыть");
inline const QString GiveUp = QStringLiteral("Сдаюсь");
inline const QString GiveUpTip = QStringLiteral("Внести результат в таблицу рекордов");
inline const QString LevelTip = QStringLiteral("Уровень сложности.");
inline const QString MenuNewGame = QStringLiteral("Новая игра");
inline const QString MenuHelp = QStringLiteral("Справка");
inline const QString MenuRecords = QStringLiteral("Рекорды");
inline const QString MenuExit = QStringLiteral("Выход");

inline const QString LevelVeryEasy = QStringLiteral("очень легко");
inline const QString LevelEasy = QStringLiteral("легко");
inline const QString LevelHard = QStringLiteral("сложно");
inline const QString LevelVeryHard = QStringLiteral("очень сложно");

inline const QString Credits = QStringLiteral("Вуклан: головоломка на поле 10 × 10\r\n"
                                              "Открывайте квадраты фигурами\r\n"
                                              "Версия 1.0, 2026\r\n");

inline const QString LevelMessage =
    QStringLiteral("Для того, чтобы изменения вступили в силу начните новую игру");
inline const QString AllOpenMessage =
    QStringLiteral("Невероятно! Вы открыли всё поле! Нажмите Сдаюсь для внесения результата в "
                   "таблицу рекордов.");
inline const QString HelpText = QStringLiteral(
    "Вуклан - логическая, нурбатная аркада. Игроку необходимо освободить как можно больше "
    "квадратов игрового поля. Фигуры можно вращать [правый клик] и можно делать 3 замены. "
    "После  того, как вы не сможете найти места для фигуры нажмите Сдаюсь для внесения "
    "результата в таблицу рекордов. В качестве результатов записывается количество неоткрытых "
    "квадратов. В игре 4 уровня сложности. Различие между ними в начальном состоянии поля. ");

inline const QString NamePrompt = QStringLiteral("Ваше имя");

// What a screen reader reads for the controls that show no text of their own, or more than it.
inline const QString FieldName = QStringLiteral("Игровое поле");
inline const QString PreviewName = QStringLiteral("Текущая деталь");
// A cell: its row and column, counted from 1, and what it shows.
inline const QString CellName = QStringLiteral("Ряд %1, столбец %2: %3");
inline const QString SquareClosed = QStringLiteral("закрыт");
inline const QString SquareOpen = QStringLiteral("открыт");
inline const QString SquareMarked = QStringLiteral("закрыт, под деталью");
inline const QString PreviewPiece = QStringLiteral("деталь");
inline const QString PreviewEmpty = QStringLiteral("пусто");
// The counters, %1 their value.
inline const QString RemainingName = QStringLiteral("Осталось открыть: %1");
inline const QString SkipsLeftName = QStringLiteral("Осталось замен: %1");
// What a screen reader hears after an action; the window shows none of it.
// A piece: its size, then each row of the preview that it covers, by the row's cells.
inline const QString PieceSizes[] = {QStringLiteral("1 квадрат"), QStringLiteral("2 квадрата"),
                                     QStringLiteral("3 квадрата"), QStringLiteral("4 квадрата"),
                                     QStringLiteral("5 квадратов")};
inline const QString PieceRowOne = QStringLiteral("ряд %1: клетка %2");
inline const QString PieceRowMany = QStringLiteral("ряд %1: клетки %2");
// The piece's cell that stands on the focus mark, by its row and its cell in the preview.
inline const QString PieceOnMark = QStringLiteral("на отметке: ряд %1, клетка %2");
// The key to the next place: the square the mark went to and how many places the piece has as
// it is turned now; or, where it has none in this turn, how many it has in its other turns.
inline const QString NextPlace = QStringLiteral("Ряд %1, столбец %2. Мест для детали: %3.");
inline const QString NoPlaceThisTurn =
    QStringLiteral("В этом повороте места нет; в других поворотах: %1.");
// The field's keys in one sentence, told when the field first takes the keyboard in a game, and
// on F2.
inline const QString KeysSentence = QStringLiteral(
    "Клавиши: N (Т) — следующее место, Shift+N — предыдущее, пробел — поставить, R (К) — "
    "повернуть, G (П) — пропустить, C (С) — сдаться, стрелки — по квадратам, F2 — повторить.");
// %1 squares opened, %2 how many remain, %3 the next piece.
inline const QString PiecePlaced =
    QStringLiteral("Открыто квадратов: %1. Осталось открыть: %2. Следующая деталь: %3");
inline const QString NothingPlaced = QStringLiteral("Здесь деталь не помещается.");
inline const QString SquareAlreadyOpen = QStringLiteral("Квадрат уже открыт.");
inline const QString PieceTurned = QStringLiteral("Поворот: %1.");
inline const QString FitsHere = QStringLiteral("Здесь помещается.");
inline const QString DoesNotFitHere = QStringLiteral("Здесь не помещается.");
// %1 skips left, %2 the new piece.
inline const QString PieceSkipped =
    QStringLiteral("Деталь заменена. Осталось замен: %1. Новая деталь: %2");
inline const QString NoSkipsLeft = QStringLiteral("Замен не осталось.");
// %1 the level as the difficulty box reads, %2 how many squares are closed, %3 the piece.
inline const QString NewGameStarted =
    QStringLiteral("Новая игра, уровень «%1». Осталось открыть: %2. Деталь: %3");
// The records window after a give-up: %1 the result, %2 its place.
inline const QString RecordEntered =
    QStringLiteral("Результат %1 внесён в таблицу рекордов: место %2.");
inline const QString RecordNotEntered = QStringLiteral("Результат %1 в таблицу рекордов не вошёл.");
// Names for a screen reader.
inline const QString LevelName = QStringLiteral("Уровень сложности");
inline const QString CreditsName = QStringLiteral("Об игре");
// The keys, as the field's description.
inline const QString FieldKeys = QStringLiteral(
    "Стрелки — выбор квадрата; N (Т) — следующее место для детали, Shift+N — предыдущее; пробел "
    "или Enter — поставить деталь; R (К) — повернуть; G (П) — пропустить деталь; C (С) — "
    "сдаться; Ctrl+N — новая игра; F1 — справка; F2 — клавиши; Ctrl+H — рекорды; Ctrl+Q — "
    "выход.");
inline const QString FitsNowhere =
    QStringLiteral("Этой детали нет места на поле ни в одном повороте.");

// The records table's columns, and a cell with no text.
inline const QString NameColumn = QStringLiteral("Имя");
inline const QString ScoreColumn = QStringLiteral("Результат");
inline const QString EmptyCell = QStringLiteral("пусто");
// A row of the records table as a screen reader reads it: its place, the name and the score.
inline const QString RecordRow = QStringLiteral("%1. %2, %3");
inline const QString Ok = QStringLiteral("OK");

inline const QString RecordsFileName = QStringLiteral("result.vuk");
inline const QString PictureFileName = QStringLiteral("fonvuk.jpg");

// Messages of our own about the records file; %1 is the file name, %2 the reason.
inline const QString RecordsUnreadable =
    QStringLiteral("Не удалось прочитать файл рекордов «%1»: %2.\n"
                   "Показана начальная таблица: без имён, со счётом 100 в каждой строке. Новые "
                   "результаты в неё не вносятся, а файл останется нетронутым.");
inline const QString RecordsUnwritable =
    QStringLiteral("Не удалось записать файл рекордов «%1»: %2.\n"
                   "Прежний файл остался без изменений, новые результаты не сохранены.");

// Why a file could not be read or written, for the two messages above; the system's own words
// follow in brackets where it has some.
inline const QString FileIsFolder = QStringLiteral("это папка, а не файл");
inline const QString FileNotRegular =
    QStringLiteral("это не обычный файл (канал, устройство или сокет)");
inline const QString FileNoPermission = QStringLiteral("нет прав доступа");
inline const QString FileReadError = QStringLiteral("ошибка чтения");
inline const QString FileWriteError = QStringLiteral("ошибка записи");
inline const QString FileNoResources =
    QStringLiteral("не хватает места или других ресурсов системы");
inline const QString FileDoesNotOpen = QStringLiteral("файл не открывается");
inline const QString FileOtherError = QStringLiteral("ошибка файла");
// A link that someone else put at the file's name: it is never followed.
inline const QString FileIsLinkOfAnotherUser = QStringLiteral("это ссылка другого пользователя");
// The folder that held the file was deleted while the game ran.
inline const QString FileFolderGone = QStringLiteral("папка с файлом удалена");

// A second start in a folder where a game runs already but cannot be brought to the front; %1 is
// the folder, %2 the other computer's name.
inline const QString SecondGameNotAnswering = QStringLiteral(
    "В папке «%1» уже идёт игра, но она не отвечает.\n"
    "Две игры в одной папке затёрли бы рекорды друг друга, поэтому эта игра не запускается. "
    "Переключитесь на окно идущей игры или завершите её и запустите игру снова.");
inline const QString SecondGameElsewhere = QStringLiteral(
    "В папке «%1» уже идёт игра на другом компьютере («%2»).\n"
    "Две игры в одной папке затёрли бы рекорды друг друга, поэтому эта игра не запускается. "
    "Завершите игру на том компьютере и запустите эту снова.");
// The lock file that tells whether a game runs in the folder is not one the game can use; %1 is
// the lock file's name, %2 the folder, %3 what is wrong with it.
inline const QString LockBroken =
    QStringLiteral("Файл «%1» в папке «%2» испорчен: %3.\n"
                   "Игра не запускается, чтобы не затереть рекорды другой игры в этой папке. "
                   "Удалите этот файл и запустите игру снова.");
inline const QString LockIsLink = QStringLiteral("это ссылка, а не файл");
inline const QString LockIsNotAFile = QStringLiteral("это не обычный файл");
inline const QString LockOfAnotherUser = QStringLiteral("он принадлежит другому пользователю");
} // namespace texts

} // namespace vuklan

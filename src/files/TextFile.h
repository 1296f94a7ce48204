// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line-oriented text files: read a bounded number of lines, write lines ended by CR LF.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

namespace vuklan {

// How reading a file went; the records file's reading gives the same.
enum class ReadStatus { Ok, Missing, Unreadable };

struct LinesRead {
    ReadStatus status = ReadStatus::Ok;
    QList<QByteArray> lines; // without their line ends; fewer than asked when the file ends early
    QString reason;          // why it could not be read
};

// Reading and writing follow a link at the file's name only when the user owns it (and so any
// link it leads to); someone else's link is neither read nor written through.

// Reads up to maxLines lines. CR LF, a lone LF and a lone CR each end a line, and the last line may
// end at the end of the file. A line longer than maxLineBytes is cut there. The file is read no
// further than the lines need, so any file, however large, costs bounded time and memory.
LinesRead readLines(const QString& path, int maxLines, qsizetype maxLineBytes);
// The same from an open device.
LinesRead readLines(QIODevice& device, int maxLines, qsizetype maxLineBytes);

// How writing a file went; the records file's writing gives the same.
struct WriteOutcome {
    bool ok = true;
    QString reason; // why it could not be written, in words for the player
};

// The lines, each followed by CR LF.
QByteArray linesWithCrLf(const QList<QByteArray>& lines);

// Replaces the file whole with the given lines, each followed by CR LF. The new content is written
// beside the file, put on the disk and only then renamed over it, so a failure at any step (a full
// disk, an I/O error, a failing sync) leaves the old file byte for byte and is reported. The
// new file keeps the old one's permissions.
// Leftovers of earlier writes that were cut short (".NAME.vuklan-" and six letters or digits and
// ".tmp", regular files of this user with no other name) are removed first.
WriteOutcome writeLines(const QString& path, const QList<QByteArray>& lines);

} // namespace vuklan

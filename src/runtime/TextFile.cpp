// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TextFile.h"

#include "runtime/FileErrors.h"
#include "runtime/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace vuklan {

namespace {
// Puts a folder's entries on the disk, so that a file that has just taken its name keeps it
// through a power cut. Best effort: a folder that cannot be opened keeps what the system does.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

LinesRead readLines(QIODevice& device, int maxLines, qsizetype maxLineBytes) {
    LinesRead result;
    // Read in blocks and stop as soon as the lines are complete. The bytes of a line past the cut
    // are skipped, but only up to a budget, so a huge file without line ends is not read whole.
    constexpr qsizetype kBlock = qsizetype(64) * 1024;
    const qsizetype budget = qsizetype(maxLines) * (maxLineBytes + 2) + kBlock;
    qsizetype consumed = 0;
    QByteArray block(kBlock, Qt::Uninitialized);
    QByteArray line;
    bool lineOpen = false; // something of the current line has been read
    bool afterCr = false;  // the previous byte was a CR (a following LF belongs to it)
    while (result.lines.size() < maxLines && consumed < budget) {
        const qint64 got = device.read(block.data(), kBlock);
        if (got < 0) {
            result.status = LinesRead::Status::Unreadable;
            result.lines.clear();
            return result;
        }
        if (got == 0)
            break;
        consumed += got;
        for (qint64 i = 0; i < got; ++i) {
            const char c = block[i];
            if (afterCr) {
                afterCr = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\r' || c == '\n') {
                result.lines.append(line);
                line.clear();
                lineOpen = false;
                afterCr = c == '\r';
                if (result.lines.size() == maxLines)
                    break;
                continue;
            }
            lineOpen = true;
            if (line.size() < maxLineBytes)
                line.append(c);
        }
    }
    if (lineOpen && result.lines.size() < maxLines)
        result.lines.append(line);
    return result;
}

LinesRead readLines(const QString& path, int maxLines, qsizetype maxLineBytes) {
    LinesRead result;
    if (!QFileInfo::exists(path)) {
        result.status = LinesRead::Status::Missing;
        return result;
    }
    if (QFileInfo(path).isDir()) {
        result.status = LinesRead::Status::Unreadable;
        result.reason = texts::FileIsFolder;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = LinesRead::Status::Unreadable;
        result.reason = fileErrorReason(file);
        return result;
    }
    result = readLines(file, maxLines, maxLineBytes);
    if (result.status == LinesRead::Status::Unreadable)
        result.reason = fileErrorReason(file);
    return result;
}

QByteArray linesWithCrLf(const QList<QByteArray>& lines) {
    QByteArray content;
    for (const QByteArray& line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

WriteOutcome writeLines(const QString& path, const QList<QByteArray>& lines) {
    WriteOutcome outcome;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.ok = false;
        outcome.reason = fileErrorReason(file);
        return outcome;
    }
    const QByteArray content = linesWithCrLf(lines);
    // commit() puts the new content on the disk (fdatasync) before it takes the file's name.
    if (file.write(content) != content.size() || !file.commit()) {
        outcome.ok = false;
        outcome.reason = fileErrorReason(file);
        return outcome;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return outcome;
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/TextFile.h"

#include "runtime/FileErrors.h"
#include "runtime/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
            result.status = ReadStatus::Unreadable;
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
        result.status = ReadStatus::Missing;
        return result;
    }
    if (QFileInfo(path).isDir()) {
        result.status = ReadStatus::Unreadable;
        result.reason = texts::FileIsFolder;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Unreadable;
        result.reason = fileErrorReason(file);
        return result;
    }
    result = readLines(file, maxLines, maxLineBytes);
    if (result.status == ReadStatus::Unreadable)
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

namespace {
bool isLeftoverName(const QString& entry, const QString& fileName) {
    if (entry.size() != fileName.size() + 7 || !entry.startsWith(fileName + QLatin1Char('.')))
        return false;
    for (qsizetype i = fileName.size() + 1; i < entry.size(); ++i) {
        const QChar c = entry[i];
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

// A write that was killed between giving its new content a temporary name and renaming it over
// the file leaves that temporary file behind; the next write clears such leftovers away.
void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    QDir folder = info.absoluteDir();
    const QStringList entries = folder.entryList({fileName + QStringLiteral(".??????")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!isLeftoverName(entry, fileName))
            continue;
        const QByteArray name = QFile::encodeName(folder.filePath(entry));
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlink(name.constData());
    }
}
} // namespace

WriteOutcome writeLines(const QString& path, const QList<QByteArray>& lines) {
    WriteOutcome outcome;
    removeLeftovers(path);
    // Unbuffered, so that every write reaches the system here and its failure is seen here:
    // buffered, a small content would only be written inside commit(), which does not report it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        outcome.ok = false;
        outcome.reason = fileErrorReason(file);
        return outcome;
    }
    const QByteArray content = linesWithCrLf(lines);
    const qint64 written = file.write(content);
    if (written != content.size()) {
        outcome.ok = false;
        // A short write without an error of its own: the disk took only part of it.
        outcome.reason = written < 0 || file.error() != QFileDevice::NoError
                             ? fileErrorReason(file)
                             : systemErrorReason(ENOSPC);
        file.cancelWriting();
        return outcome;
    }
    // commit() syncs too, but does not say when that fails: sync here, and keep the old file if
    // the new content may not be on the disk.
    if (::fdatasync(file.handle()) != 0) {
        outcome.ok = false;
        outcome.reason = systemErrorReason(errno);
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) {
        outcome.ok = false;
        outcome.reason = fileErrorReason(file);
        return outcome;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return outcome;
}

} // namespace vuklan

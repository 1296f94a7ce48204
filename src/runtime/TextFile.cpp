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
    result.status = ReadStatus::Unreadable;
    // Only a regular file is read. A FIFO would block the open until a writer comes, a device may
    // never end or do something on opening, a socket does not open at all: they are looked at and
    // never opened. The open itself never waits (O_NONBLOCK), should the name be changed over to
    // one of them in between, and what was opened is looked at again.
    auto notRegular = [](mode_t mode) {
        return S_ISDIR(mode) ? texts::FileIsFolder : texts::FileNotRegular;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        result.reason = notRegular(info.st_mode);
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            result.status = ReadStatus::Missing;
        else
            result.reason = systemErrorReason(error, texts::FileDoesNotOpen);
        return result;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.reason = notRegular(info.st_mode);
        ::close(fd);
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        result.reason = fileErrorReason(file);
        ::close(fd);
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
        struct stat st = {};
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
                             : systemErrorReason(ENOSPC, texts::FileWriteError);
        file.cancelWriting();
        return outcome;
    }
    // commit() syncs too, but does not say when that fails: sync here, and keep the old file if
    // the new content may not be on the disk.
    if (::fdatasync(file.handle()) != 0) {
        outcome.ok = false;
        outcome.reason = systemErrorReason(errno, texts::FileWriteError);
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

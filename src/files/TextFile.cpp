// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TextFile.h"

#include "files/FileErrors.h"
#include "files/RegularFile.h"
#include "texts/Texts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vuklan {

namespace {
// At most this many links lead to a file, as the system has it.
constexpr int kMaxLinks = 40;

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Where a file's name leads: to itself, or, when it is a link that the user made, to where the
// link points (through any further links of the user's). A link that someone else made is never
// followed: in a folder that others may write, it could lead the game to read and write over any
// file of the player's, as the system's protected_symlinks reasons for shared folders.
struct Target {
    QByteArray path;
    QString refusal; // why the name is not followed, when it is not
};

Target followOwnLinks(const QByteArray& path) {
    Target target{path, {}};
    for (int followed = 0;; ++followed) {
        struct stat info = {};
        if (::lstat(target.path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        if (info.st_uid != ::geteuid()) {
            target.refusal = texts::FileIsLinkOfAnotherUser;
            return target;
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(target.path.constData(), to.data(), size_t(to.size()));
        if (followed == kMaxLinks || length <= 0 || length >= to.size()) {
            const int error = length < 0 ? errno : followed == kMaxLinks ? ELOOP : ENAMETOOLONG;
            target.refusal = systemErrorReason(error, texts::FileDoesNotOpen);
            return target;
        }
        to.truncate(length);
        target.path = to.startsWith('/') ? to : folderOf(target.path) + '/' + to;
    }
}

// Puts a folder's entries on the disk, so that a file that has just taken its name keeps it
// through a power cut. Best effort: a folder that cannot be opened keeps what the system does.
void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    const Target target = followOwnLinks(QFile::encodeName(path));
    if (!target.refusal.isEmpty()) {
        result.reason = target.refusal;
        return result;
    }
    // Only a regular file is read, nor is a link followed that has come in the meantime.
    const OpenedFile opened = openRegularFile(target.path, AtLink::DoNotOpen);
    if (opened.notRegular) {
        result.reason = S_ISDIR(opened.mode) ? texts::FileIsFolder : texts::FileNotRegular;
        return result;
    }
    const int fd = opened.fd;
    if (fd < 0) {
        if (opened.error == ENOENT)
            result.status = ReadStatus::Missing;
        else
            result.reason = systemErrorReason(opened.error, texts::FileDoesNotOpen);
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
// The new content is written under a name that no player gives a file, and that says whose it
// is: the file's name behind a dot (hidden), then ".vuklan-", six letters or digits and ".tmp".
const QByteArray kTemporaryMark = QByteArrayLiteral(".vuklan-");
const QByteArray kTemporaryEnd = QByteArrayLiteral(".tmp");
constexpr qsizetype kTemporaryLetters = 6;

QByteArray temporaryName(const QByteArray& fileName) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray letters;
    for (qsizetype i = 0; i < kTemporaryLetters; ++i)
        letters += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return '.' + fileName + kTemporaryMark + letters + kTemporaryEnd;
}

bool isTemporaryName(const QByteArray& entry, const QByteArray& fileName) {
    const QByteArray start = '.' + fileName + kTemporaryMark;
    if (entry.size() != start.size() + kTemporaryLetters + kTemporaryEnd.size() ||
        !entry.startsWith(start) || !entry.endsWith(kTemporaryEnd))
        return false;
    for (qsizetype i = start.size(); i < start.size() + kTemporaryLetters; ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// A write that was killed between making its temporary file and renaming it over the file leaves
// that temporary file behind; the next write clears such leftovers away. Only what the game
// itself made goes: its temporary name, a regular file of this user, with no other name.
void removeLeftovers(int folder, const QByteArray& fileName) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (isTemporaryName(name, fileName))
            leftovers << name;
    }
    ::closedir(entries);
    for (const QByteArray& name : leftovers) {
        struct stat info = {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
            continue;
        ::unlinkat(folder, name.constData(), 0);
    }
}

WriteOutcome failure(const QString& reason) {
    return WriteOutcome{false, reason};
}
} // namespace

WriteOutcome writeLines(const QString& path, const QList<QByteArray>& lines) {
    const Target target = followOwnLinks(QFile::encodeName(path));
    if (!target.refusal.isEmpty())
        return failure(target.refusal);
    // Everything happens in the folder as it was opened here.
    const int folder = ::open(folderOf(target.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failure(systemErrorReason(errno, texts::FileDoesNotOpen));
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    const QByteArray name = nameOf(target.path);
    removeLeftovers(folder, name);

    struct stat old = {};
    const bool replaces = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                          !S_ISLNK(old.st_mode);
    if (replaces && S_ISDIR(old.st_mode))
        return failure(systemErrorReason(EISDIR, texts::FileWriteError));
    // A file the player has made read-only stays as it is.
    if (replaces && ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0)
        return failure(systemErrorReason(errno, texts::FileWriteError));

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        // Only the user may read it until it has the old file's permissions.
        fd = ::openat(folder, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      replaces ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        struct stat folderInfo = {};
        const bool folderGone =
            error == ENOENT && ::fstat(folder, &folderInfo) == 0 && folderInfo.st_nlink == 0;
        return failure(
            systemErrorReason(error, folderGone ? texts::FileFolderGone : texts::FileDoesNotOpen));
    }
    // Whatever fails from here on, the temporary file goes and the old file stays as it was.
    auto discard = qScopeGuard([&] {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(folder, temporary.constData(), 0);
    });
    if (replaces && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 0777);
    // Every write reaches the system here, and its failure is seen here. A short write is
    // followed by one for the rest, which tells why the disk took only part of it.
    const QByteArray content = linesWithCrLf(lines);
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written =
            ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure(systemErrorReason(written < 0 ? errno : ENOSPC, texts::FileWriteError));
        done += written;
    }
    // The old file is replaced only once the new content is on the disk.
    if (::fdatasync(fd) != 0)
        return failure(systemErrorReason(errno, texts::FileWriteError));
    if (::close(std::exchange(fd, -1)) != 0 && errno != EINTR)
        return failure(systemErrorReason(errno, texts::FileWriteError));
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        return failure(systemErrorReason(errno, texts::FileOtherError));
    discard.dismiss();
    syncFolder(folder);
    return {};
}

} // namespace vuklan

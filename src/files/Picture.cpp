// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Picture.h"

#include "session/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuklan {

namespace {
// The windows go on without a picture; the log says why, once.
QImage noPicture(const QString& path, const char* why) {
    static bool logged = false;
    if (!logged)
        qCInfo(lcGame, "no background picture: %s %s", qUtf8Printable(path), why);
    logged = true;
    return {};
}
} // namespace

QImage loadPicture(const QString& path) {
    // Only a regular file is a picture: a FIFO in its place would hold the open, and with it the
    // start, until something writes to it. The open never waits, and what it opened is checked.
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return noPicture(path, "is missing");
    if (!S_ISREG(info.st_mode))
        return noPicture(path, "is not a regular file");
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return noPicture(path, "does not open");
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return noPicture(path, "is not a regular file");
    }
    // The format comes from the name ("fonvuk.jpg"), which loads that one image plugin alone;
    // only when that fails is the content shown to every plugin there is.
    const QByteArray named = QFileInfo(path).suffix().toLower().toLatin1();
    for (const bool byContent : {false, true}) {
        if (byContent && !file.seek(0))
            break;
        QImageReader reader(&file, byContent ? QByteArray() : named);
        reader.setAutoDetectImageFormat(byContent);
        // A background never needs more than a screenful; refuse absurd sizes before decoding.
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
            return noPicture(path, "is too large");
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return noPicture(path, "is no picture the game can read");
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuklan {

QImage loadPicture(const QString& path) {
    // Only a regular file is a picture: a FIFO in its place would hold the open, and with it the
    // start, until something writes to it. The open never waits, and what it opened is checked.
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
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
            return {};
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace vuklan

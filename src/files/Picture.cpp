// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Picture.h"

#include "files/RegularFile.h"
#include "session/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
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
    // start, until something writes to it.
    const OpenedFile opened = openRegularFile(QFile::encodeName(path), AtLink::Follow);
    if (opened.notRegular)
        return noPicture(path, "is not a regular file");
    if (opened.fd < 0)
        return noPicture(path, opened.error == ENOENT ? "is missing" : "does not open");
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return noPicture(path, "does not open");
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

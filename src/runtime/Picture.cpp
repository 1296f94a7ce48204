// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Picture.h"

#include <QImageReader>

namespace vuklan {

QImage loadPicture(const QString& path) {
    // The format comes from the name first ("fonvuk.jpg"), and from the content when that fails.
    QImageReader reader(path);
    // A background never needs more than a screenful; refuse absurd sizes before decoding.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
        return {};
    return reader.read();
}

} // namespace vuklan

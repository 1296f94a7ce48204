// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background picture of the windows, read from a file without ever waiting on it.

#include <QImage>
#include <QString>

namespace vuklan {

// Loads a picture file (a JPEG as a rule); a null image when the file is missing or cannot be
// read as a picture.
QImage loadPicture(const QString& path);

} // namespace vuklan

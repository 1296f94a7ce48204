// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/FileErrors.h"

#include "runtime/Texts.h"

namespace vuklan {

// Maps the file's current error to a fixed text and adds the system's wording in brackets when
// there is some. It has to run before another operation on the file changes that error.
QString fileErrorReason(const QFileDevice& file) {
    QString reason;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        reason = texts::FileNoPermission;
        break;
    case QFileDevice::ReadError:
        reason = texts::FileReadError;
        break;
    case QFileDevice::WriteError:
        reason = texts::FileWriteError;
        break;
    case QFileDevice::ResourceError:
        reason = texts::FileNoResources;
        break;
    case QFileDevice::OpenError:
        reason = texts::FileDoesNotOpen;
        break;
    default:
        reason = texts::FileOtherError;
        break;
    }
    const QString system = file.errorString();
    // Both texts go in at once, so a "%1" within either is left as it is.
    return system.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, system);
}

} // namespace vuklan

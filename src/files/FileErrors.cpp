// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileErrors.h"

#include "texts/Texts.h"

#include <cerrno>
#include <cstring>

namespace vuklan {

namespace {
// The causes a player can do something about, by the system's error number.
constexpr int kKnownErrors[] = {EACCES, EPERM,  EROFS,  ENOSPC, EDQUOT,
                                EFBIG,  EMFILE, ENFILE, EISDIR};

QString reasonForError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return texts::FileNoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EMFILE:
    case ENFILE:
        return texts::FileNoResources;
    case EISDIR:
        return texts::FileIsFolder;
    default:
        return {};
    }
}

QString withSystemWords(const QString& reason, const QString& system) {
    return system.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, system);
}
} // namespace

QString fileErrorReason(const QFileDevice& file) {
    const QString system = file.errorString();
    // Qt sorts failures into coarse kinds (a refused permission is an "open error"); its words
    // are the system's own, so they tell the cause where it is one the player can act on.
    for (int error : kKnownErrors)
        if (system == QString::fromLocal8Bit(std::strerror(error)))
            return withSystemWords(reasonForError(error), system);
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
    return withSystemWords(reason, system);
}

QString systemErrorReason(int error, const QString& otherwise) {
    const QString reason = reasonForError(error);
    return withSystemWords(reason.isEmpty() ? otherwise : reason,
                           QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace vuklan

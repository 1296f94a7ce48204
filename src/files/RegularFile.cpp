// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuklan {

// Looks at the name's type, opens it and then looks at the descriptor itself, so the answer holds
// for the file that was really opened. The result ends in one of three ways: a descriptor,
// notRegular with the mode, or an errno.
OpenedFile openRegularFile(const QByteArray& name, AtLink atLink) {
    OpenedFile opened;
    const bool follow = atLink == AtLink::Follow;
    struct stat info = {};
    if ((follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0) {
        opened.error = errno;
        return opened;
    }
    // Under DoNotOpen, lstat reports a link as such; it passes here and O_NOFOLLOW refuses it
    // below, so the caller gets ELOOP in error, not notRegular.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        opened.notRegular = true;
        opened.mode = info.st_mode;
        return opened;
    }
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        opened.notRegular = true;
        opened.mode = info.st_mode;
        return opened;
    }
    opened.fd = fd;
    return opened;
}

} // namespace vuklan

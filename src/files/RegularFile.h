// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a file for reading only where it is a regular file. A FIFO would block the open until a
// writer comes, a device may never end or do something on opening, a socket does not open at
// all: they are looked at and never opened. The open itself never waits (O_NONBLOCK), should the
// name be changed over to one of them in between, and what was opened is looked at again.

#include <QByteArray>

#include <sys/types.h>

namespace vuklan {

struct OpenedFile {
    int fd = -1;             // read-only, for the caller to close; -1 where it did not open
    bool notRegular = false; // it is there but no regular file; mode says what it is
    mode_t mode = 0;
    int error = 0; // otherwise, why it could not be looked at or opened (an errno)
};

enum class AtLink {
    Follow,   // a link at the name is followed
    DoNotOpen // a link at the name is not opened (the name has been followed already)
};

OpenedFile openRegularFile(const QByteArray& name, AtLink atLink);

} // namespace vuklan

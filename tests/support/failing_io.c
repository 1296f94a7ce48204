// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fails on request, for the tests: preloaded (LD_PRELOAD), it makes the calls that
// write a file fail as a full or broken disk would, for files in one folder only, while the
// environment asks for it. Read at every call, so a test can switch it on and off as it goes:
//   VUKLAN_FAIL_DIR     the folder (an absolute path); nothing fails elsewhere
//   VUKLAN_FAIL_WRITE   EIO, ENOSPC or EFBIG: every write fails so; SHORT: a write puts out half
//                       of what it was given, and the next one fails with ENOSPC
//   VUKLAN_FAIL_SYNC    EIO: fsync and fdatasync fail
//   VUKLAN_FAIL_RENAME  EIO: rename and link into the folder fail
//   VUKLAN_FAIL_OPEN    EIO or ENOSPC: opening a file there to create it fails
// The game's lock and socket never fail.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int errorNamed(const char* name) {
    if (!name)
        return 0;
    if (strcmp(name, "EIO") == 0)
        return EIO;
    if (strcmp(name, "ENOSPC") == 0)
        return ENOSPC;
    if (strcmp(name, "EFBIG") == 0)
        return EFBIG;
    return 0;
}

static int inFolder(const char* path) {
    const char* folder = getenv("VUKLAN_FAIL_DIR");
    if (!folder || !*folder || !path)
        return 0;
    const size_t length = strlen(folder);
    if (strncmp(path, folder, length) != 0 || path[length] != '/')
        return 0;
    return strstr(path + length, ".vuklan.") == NULL;
}

static int fdInFolder(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = readlink(link, target, sizeof target - 1);
    if (got <= 0)
        return 0;
    target[got] = 0;
    return inFolder(target);
}

static int pathInFolder(int dirfd, const char* path) {
    if (!path)
        return 0;
    if (path[0] == '/')
        return inFolder(path);
    char base[4096];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t got = readlink(link, base, sizeof base - 1);
        if (got <= 0)
            return 0;
        base[got] = 0;
    }
    char full[8192];
    snprintf(full, sizeof full, "%s/%s", base, path);
    return inFolder(full);
}

static int g_shortDone = 0;

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const char* mode = getenv("VUKLAN_FAIL_WRITE");
    if (mode && size > 0 && fdInFolder(fd)) {
        if (strcmp(mode, "SHORT") == 0) {
            if (!g_shortDone) {
                g_shortDone = 1;
                return real(fd, data, size / 2);
            }
            errno = ENOSPC;
            return -1;
        }
        const int error = errorNamed(mode);
        if (error) {
            errno = error;
            return -1;
        }
    }
    if (!mode)
        g_shortDone = 0;
    return real(fd, data, size);
}

static int failSync(int fd) {
    if (errorNamed(getenv("VUKLAN_FAIL_SYNC")) && fdInFolder(fd)) {
        errno = errorNamed(getenv("VUKLAN_FAIL_SYNC"));
        return 1;
    }
    return 0;
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return failSync(fd) ? -1 : real(fd);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return failSync(fd) ? -1 : real(fd);
}

static int failRename(int dirfd, const char* to) {
    if (errorNamed(getenv("VUKLAN_FAIL_RENAME")) && pathInFolder(dirfd, to)) {
        errno = errorNamed(getenv("VUKLAN_FAIL_RENAME"));
        return 1;
    }
    return 0;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return failRename(AT_FDCWD, to) ? -1 : real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real)
        real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    return failRename(toDir, to) ? -1 : real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
    return failRename(toDir, to) ? -1 : real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static int (*real)(int, const char*, int, const char*, int);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    return failRename(toDir, to) ? -1 : real(fromDir, from, toDir, to, flags);
}

static int failOpen(int dirfd, const char* path, int flags) {
    const int error = errorNamed(getenv("VUKLAN_FAIL_OPEN"));
    if (error && (flags & O_CREAT) && pathInFolder(dirfd, path)) {
        errno = error;
        return 1;
    }
    return 0;
}

static int needsMode(int flags) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

// The mode that follows the flags where they create a file, in the caller's variable arguments.
#define READ_MODE(flags, mode)                                                                     \
    mode_t mode = 0;                                                                               \
    if (needsMode(flags)) {                                                                        \
        va_list rest;                                                                              \
        va_start(rest, flags);                                                                     \
        mode = va_arg(rest, mode_t);                                                               \
        va_end(rest);                                                                              \
    }

#define FAILING_OPEN(name)                                                                         \
    int name(const char* path, int flags, ...) {                                                   \
        static int (*real)(const char*, int, ...);                                                 \
        if (!real)                                                                                 \
            real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name);                        \
        READ_MODE(flags, mode);                                                                    \
        return failOpen(AT_FDCWD, path, flags) ? -1 : real(path, flags, mode);                     \
    }
FAILING_OPEN(open)
FAILING_OPEN(open64)

#define FAILING_OPENAT(name)                                                                       \
    int name(int dirfd, const char* path, int flags, ...) {                                        \
        static int (*real)(int, const char*, int, ...);                                            \
        if (!real)                                                                                 \
            real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name);                   \
        READ_MODE(flags, mode);                                                                    \
        return failOpen(dirfd, path, flags) ? -1 : real(dirfd, path, flags, mode);                 \
    }
FAILING_OPENAT(openat)
FAILING_OPENAT(openat64)

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Someone else on the machine, for the tests where another user acts in a folder the player
// shares (as root only): a user and a group that no account has, so that nothing done as them
// can touch a real account's files, and a way to do a step as that user.

#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vuklan {

struct OtherUser {
    uid_t uid;
    gid_t gid; // the group the player shares with the user
};

// A user and group id that no account of this machine has; none unless this runs as root.
inline std::optional<OtherUser> throwAwayUser() {
    if (::geteuid() != 0)
        return std::nullopt;
    for (uid_t id = 61000; id < 62000; ++id)
        if (::getpwuid(id) == nullptr && ::getgrgid(gid_t(id)) == nullptr)
            return OtherUser{id, gid_t(id)};
    return std::nullopt;
}

// Makes the folder one that the user's group may write, as a shared folder is (2775): the
// player owns it, the group is the user's.
inline bool shareFolder(const char* folder, const OtherUser& user) {
    return ::chown(folder, ::geteuid(), user.gid) == 0 && ::chmod(folder, 02775) == 0;
}

// Makes a folder the user owns, with that mode, in a folder of the player's that others may
// then pass through (a temporary folder is the player's alone).
inline bool makeFolderOf(const char* parent, const char* folder, const OtherUser& user,
                         mode_t mode) {
    return ::chmod(parent, 0755) == 0 && ::mkdir(folder, 0700) == 0 &&
           ::chown(folder, user.uid, user.gid) == 0 && ::chmod(folder, mode) == 0;
}

// Makes this process the user, in the shared group alone; false where that fails. For a child
// process, before it does anything else.
inline bool becomeUser(const OtherUser& user) {
    const gid_t groups[] = {user.gid};
    return ::setgroups(1, groups) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// Runs the step in a child process as the user, in the shared group; true when it did what it
// should. The step should make only system calls: the child is a copy of a process with threads.
inline bool asOtherUser(const OtherUser& user, const std::function<bool()>& step) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!becomeUser(user))
            ::_exit(2);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace vuklan

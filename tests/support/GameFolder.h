// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of its own for the game, which reads and writes its files in the working directory:
// a test enters it, and leaving empties it for the next test.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace vuklan {

class GameFolder {
public:
    // Makes the folder the working directory; false if that fails.
    bool enter() {
        previous_ = QDir::currentPath();
        return dir_.isValid() && QDir::setCurrent(dir_.path());
    }
    // Empties the folder and goes back to the working directory from before.
    void leave() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        QDir::setCurrent(previous_);
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace vuklan

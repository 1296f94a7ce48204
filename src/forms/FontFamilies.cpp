// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/FontFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vuklan {

namespace {
// fontconfig would answer MS Sans Serif with a wide face that overflows the labels; Liberation
// Sans has the metrics the layout was drawn for, and Liberation Serif those of Times New Roman.
QString resolve(const QStringList& installed, const QString& designed, const QString& standIn) {
    if (installed.contains(designed) || !installed.contains(standIn))
        return designed; // where neither is there, the system's own substitutes choose
    return standIn;
}

struct Families {
    QString sans, serif;
};

const Families& families() {
    static const Families resolved = [] {
        const QStringList installed = QFontDatabase::families();
        return Families{resolve(installed, kDesignSans, QStringLiteral("Liberation Sans")),
                        resolve(installed, kDesignSerif, QStringLiteral("Liberation Serif"))};
    }();
    return resolved;
}
} // namespace

QString drawnFamily(const QString& designed) {
    if (designed == kDesignSans)
        return families().sans;
    if (designed == kDesignSerif)
        return families().serif;
    return designed;
}

} // namespace vuklan

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Fonts.h"

#include <QStringList>

namespace vuklan {

namespace {
const QString kSans = QStringLiteral("MS Sans Serif");
const QString kSerif = QStringLiteral("Times New Roman");

QFont makeFont(const QString& family, qreal points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

void installFontSubstitutes() {
    // fontconfig answers MS Sans Serif with a wide face that overflows the labels; Liberation Sans
    // has the metrics the layout was drawn for. Times New Roman resolves to Liberation Serif.
    QFont::insertSubstitutions(kSans, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(kSerif, {QStringLiteral("Liberation Serif")});
}

QFont designFont(FontId id) {
    switch (id) {
    case FontId::SansBold:
        return makeFont(kSans, 8.25, true);
    case FontId::Times15:
        return makeFont(kSerif, 15.75, true);
    case FontId::Times12:
        return makeFont(kSerif, 12, true);
    case FontId::Window:
        break;
    }
    return makeFont(kSans, 8.25, false);
}

} // namespace vuklan

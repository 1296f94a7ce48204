// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Fonts.h"

#include "forms/FontFamilies.h"

#include <QStringList>

namespace vuklan {

namespace {
// Builds the design fonts from a family, a point size and a weight. designFont chooses the three
// by FontId, and makeFont asks drawnFamily which family to name, while installFontSubstitutes
// leaves Qt further families to try for a designed name that stays as it is.
QFont makeFont(const QString& designed, qreal points, bool bold) {
    QFont font(drawnFamily(designed));
    // The size goes in as a real number; setPointSize takes an int and would lose the fraction of
    // 8.25 or 15.75.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

void installFontSubstitutes() {
    // Where the stand-ins are missing too, the nearest metric-compatible faces.
    QFont::insertSubstitutions(kDesignSans,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    QFont::insertSubstitutions(kDesignSerif, {QStringLiteral("Liberation Serif")});
}

QFont designFont(FontId id) {
    switch (id) {
    case FontId::SansBold:
        return makeFont(kDesignSans, 8.25, true);
    case FontId::Times15:
        return makeFont(kDesignSerif, 15.75, true);
    case FontId::Times12:
        return makeFont(kDesignSerif, 12, true);
    case FontId::Times11:
        return makeFont(kDesignSerif, 11.25, true);
    case FontId::Window:
        return makeFont(kDesignSans, 8.25, false);
    }
    return makeFont(kDesignSans, 8.25, false); // not a FontId
}

} // namespace vuklan

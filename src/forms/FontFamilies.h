// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design's two font families, "MS Sans Serif" and "Times New Roman", and the families they are
// drawn in: the designed family where the system has it, else its metric-compatible stand-in
// (Liberation Sans, Liberation Serif). Naming the stand-in itself, rather than a family the system
// lacks, spares Qt its search for fallbacks of that family: a fifth of the work of a start.

#include <QString>

namespace vuklan {

inline const QString kDesignSans = QStringLiteral("MS Sans Serif");
inline const QString kDesignSerif = QStringLiteral("Times New Roman");

// The family a designed one is drawn in.
QString drawnFamily(const QString& designed);

} // namespace vuklan

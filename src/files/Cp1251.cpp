// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/Cp1251.h"

#include <QStringConverter>

namespace vuklan {

namespace {
constexpr const char* kCodec = "windows-1251";
}

QString decodeCp1251(QByteArrayView bytes) {
    QStringDecoder decoder(kCodec);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

QByteArray encodeCp1251(QStringView text) {
    QStringEncoder encoder(kCodec);
    Q_ASSERT(encoder.isValid());
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;

    // The converter marks what it cannot map with its own substitute; redo the text one character
    // (one code point) at a time and put "?" in those places instead.
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(kCodec);
        const QByteArray one = single.encode(text.mid(i, width));
        bytes += single.hasError() || one.isEmpty() ? QByteArray("?") : one;
        i += width;
    }
    return bytes;
}

} // namespace vuklan

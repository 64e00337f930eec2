#include "toolkit/core/path_elision.h"

#include <QFontMetrics>

namespace quillon {
namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Where the last name starts with its separator, or -1 without one.
qsizetype LastNameStart(const QString& text) {
    qsizetype end = text.size();
    if (end > 1 && IsSeparator(text[end - 1])) --end;  // a folder: its own name is the last
    for (qsizetype i = end - 1; i >= 0; --i) {
        if (IsSeparator(text[i])) return i;
    }
    return -1;
}

}  // namespace

QString ElidePath(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QString ellipsis(QChar(0x2026));
    const qsizetype nameStart = LastNameStart(text);
    if (nameStart <= 0) return metrics.elidedText(text, Qt::ElideMiddle, width);
    const QString name = text.mid(nameStart);
    if (metrics.horizontalAdvance(ellipsis + name) > width) {
        return ellipsis + metrics.elidedText(name, Qt::ElideMiddle, width - metrics.horizontalAdvance(ellipsis));
    }
    // The longest beginning that still fits before the ellipsis and the name.
    qsizetype fits = 0;
    for (qsizetype low = 1, high = nameStart; low <= high;) {
        const qsizetype middle = (low + high) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + ellipsis + name) <= width) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Never half of a surrogate pair.
    if (fits > 0 && text[fits - 1].isHighSurrogate()) --fits;
    return text.left(fits) + ellipsis + name;
}

}  // namespace quillon

#pragma once
// The toolkit's rectangles and UTF-16 text as Qt takes them.
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "toolkit/ui_types.h"

namespace quillon {

inline QRect ToQRect(const UiRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline UiRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string_view ViewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
inline std::u16string FromQString(const QString& text) { return std::u16string(ViewOf(text)); }
// A view of the text that does not copy it; it must outlive the view.
inline QString RawText(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace quillon

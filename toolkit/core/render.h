#pragma once
// Drawing primitives shared by the controls: colours as the markup gives them,
// images from the skin (whole, or a sprite cell placed by dest), and text.
#include <cstdint>

#include <QBrush>
#include <QColor>
#include <QRect>
#include <QString>

#include "toolkit/core/attribute_values.h"
#include "toolkit/ui_types.h"

class QFont;
class QImage;
class QPainter;

namespace quillon {

class CPaintManagerUI;

// Text layout bits, as the markup's align/valign/wordbreak attributes set them.
enum TextStyle : std::uint32_t {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_PATH_ELLIPSIS = 0x4000,  // keeps the beginning and the last name of a path
    DT_END_ELLIPSIS = 0x8000,
};

inline QRect ToQRect(const UiRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline UiRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Background colours blend with what lies beneath by their alpha.
inline QColor ArgbColor(std::uint32_t argb) { return QColor::fromRgba(static_cast<QRgb>(argb)); }
// Text colours are drawn without their alpha byte.
inline QColor TextColor(std::uint32_t argb) { return QColor::fromRgb(static_cast<QRgb>(argb | 0xFF000000u)); }

// A view of UTF-16 text for Qt that does not copy it.
inline QString RawText(const CDuiString& text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// An image attribute and the picture it resolved to; resolved once, on first paint.
struct ImageSlot {
    ImageDesc desc;
    const QImage* image = nullptr;
    const CPaintManagerUI* resolvedBy = nullptr;

    void Set(std::u16string_view text) {
        desc = ParseImageDesc(text);
        image = nullptr;
        resolvedBy = nullptr;
    }
    bool IsEmpty() const { return desc.IsEmpty(); }
};

void FillRect(QPainter& painter, const UiRect& rect, std::uint32_t argb);
// A background over rect: the colour, or a vertical gradient to bottom when that is set.
QBrush BackgroundBrush(const UiRect& rect, std::uint32_t top, std::uint32_t bottom);
// Returns false when the slot names no image or the skin lacks it; nothing is drawn then.
bool DrawImage(QPainter& painter, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& controlRect);
// Draws the slot's image stretched over target, from the source cell or the whole picture.
bool DrawImageInto(QPainter& painter, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& target);
void DrawBorder(QPainter& painter, const UiRect& rect, std::uint32_t argb, int size, UiSize round);
// The keyboard focus mark: a dotted rectangle of black and white dots, seen on any background.
void DrawFocusRect(QPainter& painter, const UiRect& rect);
void DrawText(QPainter& painter, const UiRect& rect, const QString& text, const QFont& font, std::uint32_t argb,
              std::uint32_t style);

}  // namespace quillon

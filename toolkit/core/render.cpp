/*
 * Draws fills, borders, images and text through QPainter from the toolkit's own rectangles and
 * ARGB values. An image goes from DrawImage, which places it, to DrawImageInto, which picks the
 * source cell, and the picture found is kept in the slot. An empty rectangle draws nothing. The
 * border and the focus mark restore the painter's state, while DrawText leaves its font and pen
 * set.
 */
#include "toolkit/core/render.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/path_elision.h"

namespace quillon {
namespace {

// A failed lookup is remembered too, since resolvedBy is set even when the image is null. A slot
// used with another manager is looked up again, as the picture belongs to the manager.
const QImage* Resolve(CPaintManagerUI& manager, ImageSlot& slot) {
    if (slot.resolvedBy != &manager) {
        slot.image = manager.GetImage(slot.desc.file);
        slot.resolvedBy = &manager;
    }
    return slot.image;
}

// Right wins over centre, and vertical centre over bottom, when both bits are set. No bits give
// left and top.
Qt::Alignment ToAlignment(std::uint32_t style) {
    Qt::Alignment align = Qt::AlignLeft;
    if (style & DT_CENTER) align = Qt::AlignHCenter;
    if (style & DT_RIGHT) align = Qt::AlignRight;
    if (style & DT_VCENTER) {
        align |= Qt::AlignVCenter;
    } else if (style & DT_BOTTOM) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

}  // namespace

void FillRect(QPainter& painter, const UiRect& rect, std::uint32_t argb) {
    // The top byte is alpha, so 0x00FFFFFF draws nothing.
    if ((argb >> 24) == 0 || rect.IsEmpty()) return;
    painter.fillRect(ToQRect(rect), ArgbColor(argb));
}

QBrush BackgroundBrush(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) {
    // Here bottom is unset only when the whole value is zero; 0x00FFFFFF still makes a gradient
    // that fades out.
    if (bottom == 0) return (top >> 24) == 0 ? QBrush() : QBrush(ArgbColor(top));
    // The bottom edge is exclusive, so a rectangle from 10 to 30 runs its gradient from 10 to 29.
    // These are painter coordinates, so the brush fits this rectangle's place only.
    QLinearGradient gradient(0, rect.top, 0, rect.bottom - 1);
    gradient.setColorAt(0, ArgbColor(top));
    gradient.setColorAt(1, ArgbColor(bottom));
    return QBrush(gradient);
}

bool DrawImageInto(QPainter& painter, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& target) {
    if (slot.IsEmpty() || target.IsEmpty()) return false;
    const QImage* image = Resolve(manager, slot);
    if (!image) return false;
    QRect source = image->rect();
    // A cell reaching past the picture is cut to it, and what remains is stretched over the whole
    // target.
    if (slot.desc.hasSource) source = ToQRect(slot.desc.source).intersected(image->rect());
    if (source.isEmpty()) return false;
    painter.drawImage(ToQRect(target), *image, source);
    return true;
}

bool DrawImage(QPainter& painter, CPaintManagerUI& manager, ImageSlot& slot, const UiRect& controlRect) {
    UiRect target = controlRect;
    if (slot.desc.hasDest) {
        const UiRect& d = slot.desc.dest;
        // dest is relative to the control: with left at 100, 5 to 25 becomes 105 to 125. The
        // picture is scaled into the clipped target, not cut by it.
        target = UiRect{controlRect.left + d.left, controlRect.top + d.top, controlRect.left + d.right,
                        controlRect.top + d.bottom}
                     .Intersected(controlRect);
    }
    return DrawImageInto(painter, manager, slot, target);
}

void DrawBorder(QPainter& painter, const UiRect& rect, std::uint32_t argb, int size, UiSize round) {
    if (size <= 0 || rect.IsEmpty()) return;
    painter.save();
    // Lines fall inside the control, as with a system pen of that width.
    const qreal half = size / 2.0;
    const QRectF inner = QRectF(ToQRect(rect)).adjusted(half, half, -half, -half);
    painter.setPen(QPen(ArgbColor(argb), size));
    painter.setBrush(Qt::NoBrush);
    if (round.cx > 0 || round.cy > 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The corner size is a diameter and Qt wants radii, so 8 becomes 4.
        painter.drawRoundedRect(inner, round.cx / 2.0, round.cy / 2.0);
    } else {
        painter.drawRect(inner);
    }
    painter.restore();
}

void DrawFocusRect(QPainter& painter, const UiRect& rect) {
    if (rect.Width() < 2 || rect.Height() < 2) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward puts the line on pixel centres. Width 0 gives a one-pixel pen at any
    // scale, and the white line shows through the gaps of the black dots.
    const QRectF line = QRectF(ToQRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(line);
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(line);
    painter.restore();
}

void DrawText(QPainter& painter, const UiRect& rect, const QString& text, const QFont& font, std::uint32_t argb,
              std::uint32_t style) {
    if (text.isEmpty() || rect.IsEmpty()) return;
    // Must come before fontMetrics below, or the text would be shortened by the previous font's
    // widths.
    painter.setFont(font);
    painter.setPen(TextColor(argb));
    const QRect box = ToQRect(rect);
    const Qt::Alignment align = ToAlignment(style);
    // The ellipsis styles work only on a single line, and the path style wins over the end style.
    if (style & DT_SINGLELINE) {
        if (style & DT_PATH_ELLIPSIS) {
            painter.drawText(box, static_cast<int>(align) | Qt::TextSingleLine,
                             ElidePath(text, painter.fontMetrics(), box.width()));
        } else if (style & DT_END_ELLIPSIS) {
            const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
            painter.drawText(box, static_cast<int>(align) | Qt::TextSingleLine, shown);
        } else {
            painter.drawText(box, static_cast<int>(align) | Qt::TextSingleLine, text);
        }
        return;
    }
    const int wrap = (style & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
    painter.drawText(box, static_cast<int>(align) | wrap, text);
}

}  // namespace quillon

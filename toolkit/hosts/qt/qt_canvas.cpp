#include "toolkit/hosts/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

#include "toolkit/hosts/qt/qt_geometry.h"
#include "toolkit/hosts/qt/qt_text.h"

namespace quillon {
namespace {

// Background colours blend with what lies beneath by their alpha.
QColor ArgbColor(std::uint32_t argb) { return QColor::fromRgba(static_cast<QRgb>(argb)); }
// Text colours are drawn without their alpha byte.
QColor TextColor(std::uint32_t argb) { return QColor::fromRgb(static_cast<QRgb>(argb | 0xFF000000u)); }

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

std::unique_ptr<UiPicture> DecodeQtPicture(std::span<const std::uint8_t> bytes) {
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return nullptr;
    return std::make_unique<QtPicture>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QtCanvas::QtCanvas(QPainter& painter) : m_painter(painter) {
    // Skin pictures are scaled on scaled screens; blend them rather than repeat pixels.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void QtCanvas::FillRect(const UiRect& rect, std::uint32_t argb) {
    if ((argb >> 24) == 0 || rect.IsEmpty()) return;
    m_painter.fillRect(ToQRect(rect), ArgbColor(argb));
}

void QtCanvas::FillGradient(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) {
    if (rect.IsEmpty()) return;
    QLinearGradient gradient(0, rect.top, 0, rect.bottom - 1);
    gradient.setColorAt(0, ArgbColor(top));
    gradient.setColorAt(1, ArgbColor(bottom));
    m_painter.fillRect(ToQRect(rect), QBrush(gradient));
}

void QtCanvas::DrawBorder(const UiRect& rect, std::uint32_t argb, int size, UiSize round) {
    if (size <= 0 || rect.IsEmpty()) return;
    m_painter.save();
    // Lines fall inside the control, as with a system pen of that width.
    const qreal half = size / 2.0;
    const QRectF inner = QRectF(ToQRect(rect)).adjusted(half, half, -half, -half);
    m_painter.setPen(QPen(ArgbColor(argb), size));
    m_painter.setBrush(Qt::NoBrush);
    if (round.cx > 0 || round.cy > 0) {
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.drawRoundedRect(inner, round.cx / 2.0, round.cy / 2.0);
    } else {
        m_painter.drawRect(inner);
    }
    m_painter.restore();
}

void QtCanvas::DrawPicture(const UiPicture& picture, const UiRect& source, const UiRect& target) {
    m_painter.drawImage(ToQRect(target), static_cast<const QtPicture&>(picture).Image(), ToQRect(source));
}

void QtCanvas::DrawText(const UiRect& rect, std::u16string_view text, const UiFont& font, std::uint32_t argb,
                        std::uint32_t style) {
    if (text.empty() || rect.IsEmpty()) return;
    const QString shown = RawText(text);
    m_painter.setFont(QtFont(font));
    m_painter.setPen(TextColor(argb));
    const QRect box = ToQRect(rect);
    const int align = static_cast<int>(ToAlignment(style));
    if (style & DT_SINGLELINE) {
        if (style & DT_PATH_ELLIPSIS) {
            m_painter.drawText(box, align | Qt::TextSingleLine, ElidePath(shown, m_painter.fontMetrics(), box.width()));
        } else if (style & DT_END_ELLIPSIS) {
            m_painter.drawText(box, align | Qt::TextSingleLine,
                               m_painter.fontMetrics().elidedText(shown, Qt::ElideRight, box.width()));
        } else {
            m_painter.drawText(box, align | Qt::TextSingleLine, shown);
        }
        return;
    }
    const int wrap = (style & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
    m_painter.drawText(box, align | wrap, shown);
}

void QtCanvas::DrawTextRun(UiPoint origin, std::u16string_view text, const UiFont& font, std::uint32_t argb) {
    m_painter.setFont(QtFont(font));
    m_painter.setPen(TextColor(argb));
    m_painter.drawText(origin.x, origin.y, RawText(text));
}

TextExtent QtCanvas::MeasureText(std::u16string_view text, const UiFont& font) {
    const QFontMetrics metrics(QtFont(font));
    return {metrics.horizontalAdvance(RawText(text)), metrics.ascent(), metrics.height()};
}

void QtCanvas::DrawFocusRect(const UiRect& rect) {
    if (rect.Width() < 2 || rect.Height() < 2) return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setBrush(Qt::NoBrush);
    const QRectF line = QRectF(ToQRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    m_painter.setPen(QPen(Qt::white, 0));
    m_painter.drawRect(line);
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1, 1});
    m_painter.setPen(dots);
    m_painter.drawRect(line);
    m_painter.restore();
}

void QtCanvas::PushClip(const UiRect& rect) {
    m_painter.save();
    m_painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
}

void QtCanvas::PushRoundClip(const UiRect& rect, UiSize round) {
    m_painter.save();
    QPainterPath path;
    path.addRoundedRect(ToQRect(rect), round.cx / 2.0, round.cy / 2.0);
    m_painter.setClipPath(path, Qt::IntersectClip);
}

void QtCanvas::PopClip() { m_painter.restore(); }

}  // namespace quillon

/*
 * Draws rectangles, gradients, borders, pictures and text through a GDI+ Graphics that the caller
 * owns. The canvas sets the drawing modes once in its constructor, and methods that need another
 * smoothing mode put the old one back. Text goes through shared helpers for line metrics and
 * widths, so measuring, eliding and drawing agree with each other. Clips are kept as a stack of
 * saved graphics states, and each push needs its own PopClip. DecodeGdiplusPicture makes the
 * pictures that DrawPicture expects.
 */
#include "toolkit/hosts/win32/gdiplus_canvas.h"

#include <shlwapi.h>

#include <cmath>

#include "toolkit/core/path_elision.h"
#include "toolkit/hosts/win32/gdiplus_text.h"

namespace quillon {
namespace {

Gdiplus::Color ArgbColor(std::uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }
// Text colours are drawn without their alpha byte.
Gdiplus::Color TextColor(std::uint32_t argb) { return ArgbColor(argb | 0xFF000000u); }

Gdiplus::Rect ToRect(const UiRect& r) { return Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()); }

// Whole numbers held as floats, since Metrics rounds both parts.
struct LineMetrics {
    float ascent;
    float height;
};

// Scales the family's design units to the font's size. Ascent and descent are rounded separately
// before they are added, so the baseline falls on a whole unit: with an em of 2048, ascent 1854
// and descent 434, size 12 gives 10.86 and 2.54, so 11 and 3, and a height of 14.
LineMetrics Metrics(const Gdiplus::Font& font) {
    Gdiplus::FontFamily family;
    font.GetFamily(&family);
    const INT style = font.GetStyle();
    const float em = family.GetEmHeight(style);
    const float size = font.GetSize();
    const float ascent = std::round(family.GetCellAscent(style) * size / em);
    const float descent = std::round(family.GetCellDescent(style) * size / em);
    return {ascent, ascent + descent};
}

// Rounded rectangle with corner ellipses of round.cx by round.cy.
void AddRoundRect(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, UiSize round) {
    // The size is the full ellipse, not a radius: 16 by 16 rounds each corner by 8. It is capped
    // at the rectangle, where opposite arcs meet.
    const float w = std::min<float>(static_cast<float>(round.cx), r.Width);
    const float h = std::min<float>(static_cast<float>(round.cy), r.Height);
    if (w <= 0 || h <= 0) {
        path.AddRectangle(r);
        return;
    }
    // Clockwise from the left edge. AddArc joins each arc to the one before by a straight line,
    // which draws the edges; CloseFigure adds the last one and keeps the figure apart from a
    // second one in the same path.
    path.AddArc(r.X, r.Y, w, h, 180, 90);
    path.AddArc(r.X + r.Width - w, r.Y, w, h, 270, 90);
    path.AddArc(r.X + r.Width - w, r.Y + r.Height - h, w, h, 0, 90);
    path.AddArc(r.X, r.Y + r.Height - h, w, h, 90, 90);
    path.CloseFigure();
}

// Lets ElidePath measure with the graphics and font that will draw the text. Both are held by
// reference and must outlive this object.
class GraphicsWidths final : public TextWidths {
public:
    GraphicsWidths(Gdiplus::Graphics& graphics, const Gdiplus::Font& font) : m_graphics(graphics), m_font(font) {}
    int Width(std::u16string_view text) const override {
        // Rounded up, so text that is a fraction too wide does not count as fitting.
        return static_cast<int>(std::ceil(TextWidth(m_graphics, text, m_font)));
    }
    // Equal parts of the start and the end around the ellipsis, as long as they fit.
    std::u16string ElideMiddle(std::u16string_view text, int width) const override {
        // From the longest candidate down, so the first that fits is the best. An odd count gives
        // the start one more: keep 5 of "abcdefgh" is head 3 and tail 2, "abc…gh".
        for (std::size_t keep = text.size(); keep > 0; --keep) {
            const std::size_t head = (keep + 1) / 2;
            const std::size_t tail = keep - head;
            std::u16string candidate(text.substr(0, head));
            candidate += u'…';
            candidate += text.substr(text.size() - tail);
            if (Width(candidate) <= width) return candidate;
        }
        // When not even the ellipsis fits, the result is empty.
        return Width(u"…") <= width ? std::u16string(u"…") : std::u16string();
    }
    // The longest start of the text that fits with an ellipsis after it.
    std::u16string ElideEnd(std::u16string_view text, int width) const {
        if (Width(text) <= width) return std::u16string(text);
        // Binary search over the number of units kept, relying on longer starts being wider. A low
        // above 0 has been measured and fits; counts above high do not.
        std::size_t low = 0;
        std::size_t high = text.size();
        while (low < high) {
            // Rounded up so that low always advances: with low 3 and high 4 the middle is 4, while
            // 3 would repeat forever.
            const std::size_t middle = (low + high + 1) / 2;
            std::u16string candidate(text.substr(0, middle));
            candidate += u'…';
            if (Width(candidate) <= width) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        // With low still 0 this is the ellipsis alone, whether or not it fits.
        std::u16string shown(text.substr(0, low));
        shown += u'…';
        return shown;
    }

private:
    Gdiplus::Graphics& m_graphics;
    const Gdiplus::Font& m_font;
};

// One line placed in rect by the alignment bits, its baseline where the layout wants it.
void DrawLine(Gdiplus::Graphics& graphics, const UiRect& rect, std::u16string_view text, const Gdiplus::Font& font,
              const Gdiplus::Brush& brush, std::uint32_t style) {
    const LineMetrics metrics = Metrics(font);
    const float width = TextWidth(graphics, text, font);
    float x = static_cast<float>(rect.left);
    if (style & DT_CENTER) {
        // Floored to a whole position: a width of 100 and text of 33.5 give 33.25, so 33. Text
        // wider than the rectangle starts left of it, and DrawText's clip cuts both ends.
        x += std::floor((static_cast<float>(rect.Width()) - width) / 2);
    } else if (style & DT_RIGHT) {
        x = static_cast<float>(rect.right) - width;
    }
    // Left and top have no bits of their own in the style; they are what remains when the others
    // are clear.
    float y = static_cast<float>(rect.top);
    if (style & DT_VCENTER) {
        y += std::floor((static_cast<float>(rect.Height()) - metrics.height) / 2);
    } else if (style & DT_BOTTOM) {
        y = static_cast<float>(rect.bottom) - metrics.height;
    }
    graphics.DrawString(Wide(text), Length(text), &font, Gdiplus::PointF(x, y), &ExactFormat(), &brush);
}

}  // namespace

std::unique_ptr<GdiplusPicture> DecodeGdiplusPicture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!stream) return nullptr;
    std::unique_ptr<GdiplusPicture> picture;
    {
        // The inner block ends the decoded bitmap's life before the stream is released below.
        Gdiplus::Bitmap decoded(stream);
        const UINT width = decoded.GetWidth();
        const UINT height = decoded.GetHeight();
        if (decoded.GetLastStatus() == Gdiplus::Ok && width > 0 && height > 0) {
            // A copy of our own: the decoded bitmap reads its stream for as long as it lives.
            auto copy = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(width), static_cast<INT>(height),
                                                          PixelFormat32bppPARGB);
            Gdiplus::Graphics graphics(copy.get());
            // Copies the alpha as it is instead of blending the picture onto the new bitmap.
            graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            // The explicit size keeps GDI+ from scaling by the resolution stored in the picture.
            graphics.DrawImage(&decoded, 0, 0, static_cast<INT>(width), static_cast<INT>(height));
            if (copy->GetLastStatus() == Gdiplus::Ok) picture = std::make_unique<GdiplusPicture>(std::move(copy));
        }
    }
    stream->Release();
    return picture;
}

GdiplusCanvas::GdiplusCanvas(Gdiplus::Graphics& graphics, float scale) : m_graphics(graphics) {
    // Whole coordinates then lie on pixel edges, so a filled rectangle covers exactly its own
    // pixels at scale 1.
    m_graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    m_graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    m_graphics.SetTextContrast(0);
    m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    if (scale != 1.0f) m_graphics.ScaleTransform(scale, scale);
}

void GdiplusCanvas::FillRect(const UiRect& rect, std::uint32_t argb) {
    if ((argb >> 24) == 0 || rect.IsEmpty()) return;
    const Gdiplus::SolidBrush brush(ArgbColor(argb));
    m_graphics.FillRectangle(&brush, ToRect(rect));
}

void GdiplusCanvas::FillGradient(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) {
    if (rect.IsEmpty()) return;
    // Row by row, each row at the colour of its centre: from top at the first to bottom at the last.
    const float span = static_cast<float>(std::max(1, rect.Height() - 1));
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        // The span is the row count less one, but at least 1, so a single row does not divide by
        // zero. Five rows give 0.125, 0.375, 0.625, 0.875 and, clamped from 1.125, 1.
        const float t = std::clamp((static_cast<float>(y - rect.top) + 0.5f) / span, 0.0f, 1.0f);
        std::uint32_t argb = 0;
        // Each byte is blended on its own, alpha included: from 0 to 255 at 0.125 is 31.875,
        // rounded to 32.
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = static_cast<float>((top >> shift) & 0xFF);
            const float b = static_cast<float>((bottom >> shift) & 0xFF);
            argb |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
        }
        // Only this row is skipped, since later rows may be visible.
        if ((argb >> 24) == 0) continue;
        const Gdiplus::SolidBrush brush(ArgbColor(argb));
        m_graphics.FillRectangle(&brush, rect.left, y, rect.Width(), 1);
    }
}

void GdiplusCanvas::DrawBorder(const UiRect& rect, std::uint32_t argb, int size, UiSize round) {
    if (size <= 0 || rect.IsEmpty()) return;
    const Gdiplus::SolidBrush brush(ArgbColor(argb));
    // No wider than the rectangle: size 5 in a height of 3 becomes 3.
    const std::int32_t band = std::min({size, rect.Width(), rect.Height()});
    if (round.cx > 0 || round.cy > 0) {
        // The ring a pen of that width covers when it runs along the rounded rectangle
        // half its width inside the control: filled, so every GDI+ draws the same pixels.
        Gdiplus::GraphicsPath ring(Gdiplus::FillModeAlternate);
        const float outer = static_cast<float>(band);
        // A pen of this width centred on the corner ellipse reaches half a band to either side, so
        // the outer ellipse grows by one band and the inner shrinks by one: round 10 with band 2
        // gives 12 and 8.
        AddRoundRect(ring,
                     Gdiplus::RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                    static_cast<float>(rect.Width()), static_cast<float>(rect.Height())),
                     {round.cx + band, round.cy + band});
        // Under the alternate fill rule the second figure becomes a hole in the first. Where the
        // bands leave no room for one, the whole shape is filled.
        if (rect.Width() > 2 * band && rect.Height() > 2 * band) {
            AddRoundRect(ring,
                         Gdiplus::RectF(static_cast<float>(rect.left) + outer, static_cast<float>(rect.top) + outer,
                                        static_cast<float>(rect.Width()) - 2 * outer,
                                        static_cast<float>(rect.Height()) - 2 * outer),
                         {std::max(0, round.cx - band), std::max(0, round.cy - band)});
        }
        // Only the curves need smoothing; the mode is put back because the other fills count on
        // hard edges.
        m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        m_graphics.FillPath(&brush, &ring);
        m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        return;
    }
    // Four bands of whole pixels, which is what the pen covers.
    m_graphics.FillRectangle(&brush, rect.left, rect.top, rect.Width(), band);
    // At a height of one band the top band has already covered everything.
    if (rect.Height() > band) m_graphics.FillRectangle(&brush, rect.left, rect.bottom - band, rect.Width(), band);
    // The sides take only the rows between the top and bottom bands, so a translucent colour is
    // not laid twice at the corners: height 10 with band 2 leaves 6 rows.
    const std::int32_t side = rect.Height() - 2 * band;
    if (side > 0) {
        m_graphics.FillRectangle(&brush, rect.left, rect.top + band, band, side);
        if (rect.Width() > band) m_graphics.FillRectangle(&brush, rect.right - band, rect.top + band, band, side);
    }
}

void GdiplusCanvas::DrawPicture(const UiPicture& picture, const UiRect& source, const UiRect& target) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    // At equal size the pixels are taken as they are, without blending.
    const bool sameSize = source.Width() == target.Width() && source.Height() == target.Height();
    // Stretched pictures are blended; edges repeat their own pixels instead of fading.
    m_graphics.SetInterpolationMode(sameSize ? Gdiplus::InterpolationModeNearestNeighbor
                                             : Gdiplus::InterpolationModeBilinear);
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    // The cast is unchecked: the picture has to be a GdiplusPicture.
    m_graphics.DrawImage(&static_cast<const GdiplusPicture&>(picture).Bitmap(), ToRect(target), source.left,
                         source.top, source.Width(), source.Height(), Gdiplus::UnitPixel, &attributes);
}

void GdiplusCanvas::DrawText(const UiRect& rect, std::u16string_view text, const UiFont& font, std::uint32_t argb,
                             std::uint32_t style) {
    if (text.empty() || rect.IsEmpty()) return;
    const Gdiplus::Font& shownFont = GdiplusFont(font);
    const Gdiplus::SolidBrush brush(TextColor(argb));
    // Holds back text that is larger than the rectangle. The PopClip at the end matches it, so a
    // return added in between would leave the clip in place.
    PushClip(rect);
    if (style & DT_SINGLELINE) {
        const GraphicsWidths widths(m_graphics, shownFont);
        std::u16string shown(text);
        // With both ellipsis bits set, the path form wins.
        if (style & DT_PATH_ELLIPSIS) {
            shown = ElidePath(text, widths, rect.Width());
        } else if (style & DT_END_ELLIPSIS) {
            shown = widths.ElideEnd(text, rect.Width());
        }
        // Line breaks of a single line show as nothing.
        for (char16_t& unit : shown) {
            if (unit == u'\r' || unit == u'\n') unit = u' ';
        }
        DrawLine(m_graphics, rect, shown, shownFont, brush, style);
    } else {
        // A copy, so the flags and alignments set below do not change the shared format.
        Gdiplus::StringFormat format(&ExactFormat());
        INT flags = format.GetFormatFlags() & ~Gdiplus::StringFormatFlagsNoWrap;
        // Without DT_WORDBREAK lines end only at breaks in the text itself.
        if (!(style & DT_WORDBREAK)) flags |= Gdiplus::StringFormatFlagsNoWrap;
        format.SetFormatFlags(flags);
        format.SetAlignment((style & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                            : (style & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                                 : Gdiplus::StringAlignmentNear);
        // Places the block of lines as a whole, not each line.
        format.SetLineAlignment((style & DT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                                : (style & DT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                      : Gdiplus::StringAlignmentNear);
        const Gdiplus::RectF box(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                 static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
        m_graphics.DrawString(Wide(text), Length(text), &shownFont, box, &format, &brush);
    }
    PopClip();
}

void GdiplusCanvas::DrawTextRun(UiPoint origin, std::u16string_view text, const UiFont& font, std::uint32_t argb) {
    if (text.empty()) return;
    const Gdiplus::Font& shownFont = GdiplusFont(font);
    const Gdiplus::SolidBrush brush(TextColor(argb));
    // The origin is on the baseline while DrawString wants the top: baseline 20 with ascent 11
    // starts at 9.
    const float top = static_cast<float>(origin.y) - Metrics(shownFont).ascent;
    m_graphics.DrawString(Wide(text), Length(text), &shownFont, Gdiplus::PointF(static_cast<float>(origin.x), top),
                          &ExactFormat(), &brush);
}

TextExtent GdiplusCanvas::MeasureText(std::u16string_view text, const UiFont& font) {
    const Gdiplus::Font& shownFont = GdiplusFont(font);
    const LineMetrics metrics = Metrics(shownFont);
    // The width is rounded up so that a box of this size holds the text; the other two are whole
    // already.
    return {static_cast<int>(std::ceil(TextWidth(m_graphics, text, shownFont))), static_cast<int>(metrics.ascent),
            static_cast<int>(metrics.height)};
}

void GdiplusCanvas::DrawFocusRect(const UiRect& rect) {
    // A thinner outline would have opposite sides on the same pixels.
    if (rect.Width() < 2 || rect.Height() < 2) return;
    const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    const Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    const std::int32_t right = rect.right - 1;
    const std::int32_t bottom = rect.bottom - 1;
    // Every other pixel of the outline black, counted from the top left corner; the rest white.
    auto dot = [&](std::int32_t x, std::int32_t y, std::int32_t index) {
        m_graphics.FillRectangle(index % 2 == 0 ? &black : &white, x, y, 1, 1);
    };
    // One count runs clockwise through all four sides, and each stops short of the corner where
    // the next begins, so no pixel is drawn twice. A 4 by 3 rectangle takes 3 + 2 + 3 + 2 = 10
    // pixels; the total is always even, so the pattern also alternates where it closes.
    std::int32_t index = 0;
    for (std::int32_t x = rect.left; x < right; ++x) dot(x, rect.top, index++);
    for (std::int32_t y = rect.top; y < bottom; ++y) dot(right, y, index++);
    for (std::int32_t x = right; x > rect.left; --x) dot(x, bottom, index++);
    for (std::int32_t y = bottom; y > rect.top; --y) dot(rect.left, y, index++);
}

void GdiplusCanvas::PushClip(const UiRect& rect) {
    // Saved before the clip changes, so PopClip returns to the clip before this one. Intersecting
    // means a nested clip can only narrow the outer one.
    m_saved.push_back(m_graphics.Save());
    m_graphics.IntersectClip(ToRect(rect));
}

void GdiplusCanvas::PushRoundClip(const UiRect& rect, UiSize round) {
    m_saved.push_back(m_graphics.Save());
    Gdiplus::GraphicsPath path;
    AddRoundRect(path,
                 Gdiplus::RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                static_cast<float>(rect.Width()), static_cast<float>(rect.Height())),
                 round);
    m_graphics.SetClip(&path, Gdiplus::CombineModeIntersect);
}

void GdiplusCanvas::PopClip() {
    // A pop without a push does nothing.
    if (m_saved.empty()) return;
    // Brings back the whole saved state, so modes set since the push are undone along with the
    // clip.
    m_graphics.Restore(m_saved.back());
    m_saved.pop_back();
}

}  // namespace quillon

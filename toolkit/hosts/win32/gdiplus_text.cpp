/*
 * Turns toolkit font descriptions into GDI+ fonts and measures text with them. Fonts and the
 * measuring format are made on first use, kept in one static cache and handed out by reference.
 * Those references end when ReleaseGdiplusText empties the cache, which has to come before GDI+
 * shuts down. Nothing here takes a lock, so the callers have to share one thread.
 */
#include "toolkit/hosts/win32/gdiplus_text.h"

#include <deque>
#include <memory>
#include <utility>

namespace quillon {
namespace {

// Faces with Chinese glyphs, tried after the layout's own face when the system
// lacks it: the same list as on Linux, whose fonts Wine shows as well.
constexpr const char16_t* CJK_FALLBACKS[] = {u"Noto Sans CJK SC", u"Noto Sans SC", u"Source Han Sans SC",
                                            u"WenQuanYi Micro Hei", u"PingFang SC", u"Microsoft YaHei",
                                            u"SimSun"};

std::unique_ptr<Gdiplus::Font> MakeFont(const UiFont& description) {
    INT style = Gdiplus::FontStyleRegular;
    if (description.bold) style |= Gdiplus::FontStyleBold;
    if (description.italic) style |= Gdiplus::FontStyleItalic;
    if (description.underline) style |= Gdiplus::FontStyleUnderline;
    const auto size = static_cast<Gdiplus::REAL>(description.pixelSize);
    // Null sends the search on to the next face. A family can exist without the wanted style, so
    // the finished font is asked as well as the family.
    auto tryFace = [&](std::u16string_view face) -> std::unique_ptr<Gdiplus::Font> {
        if (face.empty()) return nullptr;
        const std::u16string name(face);
        const Gdiplus::FontFamily family(reinterpret_cast<const WCHAR*>(name.c_str()));
        if (family.GetLastStatus() != Gdiplus::Ok || !family.IsAvailable()) return nullptr;
        auto font = std::make_unique<Gdiplus::Font>(&family, size, style, Gdiplus::UnitPixel);
        return font->IsAvailable() ? std::move(font) : nullptr;
    };
    if (auto font = tryFace(description.face)) return font;
    for (const char16_t* face : CJK_FALLBACKS) {
        if (auto font = tryFace(face)) return font;
    }
    // The last resort goes back without an availability check, so the caller gets a font object
    // and never null.
    return std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), size, style, Gdiplus::UnitPixel);
}

// A handful of descriptions per skin; a deque keeps the fonts where they are.
struct TextCache {
    std::deque<std::pair<UiFont, std::unique_ptr<Gdiplus::Font>>> fonts;
    std::unique_ptr<Gdiplus::StringFormat> exact;
};

TextCache& Cache() {
    static TextCache cache;
    return cache;
}

}  // namespace

const Gdiplus::Font& GdiplusFont(const UiFont& font) {
    auto& fonts = Cache().fonts;
    for (const auto& [description, made] : fonts) {
        // Each distinct description gets its own entry, even where two of them end at the same
        // fallback face.
        if (description == font) return *made;
    }
    return *fonts.emplace_back(font, MakeFont(font)).second;
}

const Gdiplus::StringFormat& ExactFormat() {
    auto& exact = Cache().exact;
    if (!exact) {
        // GDI+ shares its generic format across the process, so the flags are changed on a clone.
        exact.reset(Gdiplus::StringFormat::GenericTypographic()->Clone());
        exact->SetFormatFlags(exact->GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                              Gdiplus::StringFormatFlagsNoWrap);
    }
    return *exact;
}

void ReleaseGdiplusText() { Cache() = TextCache{}; }

float TextWidth(Gdiplus::Graphics& graphics, std::u16string_view text, const Gdiplus::Font& font) {
    if (text.empty()) return 0;
    Gdiplus::RectF box;
    graphics.MeasureString(Wide(text), Length(text), &font, Gdiplus::PointF(0, 0), &ExactFormat(), &box);
    return box.Width;
}

}  // namespace quillon

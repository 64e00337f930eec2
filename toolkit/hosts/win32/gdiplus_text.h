#pragma once
// Fonts and text measurement on GDI+: the layout's face where the system has
// it, otherwise one with Chinese glyphs, so no text is drawn as boxes.
#include "toolkit/hosts/win32/win32_api.h"

#include <string>
#include <string_view>

namespace quillon {

// Lives as long as the process's GDI+ session.
const Gdiplus::Font& GdiplusFont(const UiFont& font);

// Frees the fonts and formats; before the GDI+ session ends.
void ReleaseGdiplusText();

// A measuring format: no padding around the text, trailing spaces counted.
const Gdiplus::StringFormat& ExactFormat();

// The advance width of one line of text.
float TextWidth(Gdiplus::Graphics& graphics, std::u16string_view text, const Gdiplus::Font& font);

inline const WCHAR* Wide(std::u16string_view text) { return reinterpret_cast<const WCHAR*>(text.data()); }
inline INT Length(std::u16string_view text) { return static_cast<INT>(text.size()); }

}  // namespace quillon

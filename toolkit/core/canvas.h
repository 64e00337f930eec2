#pragma once
// The one drawing interface of the toolkit: controls paint through it, and
// each host replays it with its own painter (QPainter, GDI+). Geometry is in
// client pixels; colours are 0xAARRGGBB.
#include <cstdint>
#include <string_view>

#include "toolkit/ui_types.h"

namespace quillon {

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

// A font as the layout describes it; the host finds the face, or one with
// Chinese glyphs when the system lacks it.
struct UiFont {
    CDuiString face;
    int pixelSize = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    friend bool operator==(const UiFont&, const UiFont&) = default;
};

// A decoded picture of the host; the toolkit only asks for its size.
class UiPicture {
public:
    virtual ~UiPicture() = default;
    virtual UiSize Size() const = 0;
};

struct TextExtent {
    int width = 0;
    int ascent = 0;
    int height = 0;
};

class UiCanvas {
public:
    // Blends with what lies beneath by the colour's alpha; nothing at alpha 0.
    virtual void FillRect(const UiRect& rect, std::uint32_t argb) = 0;
    // From top at the first row to bottom at the last.
    virtual void FillGradient(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) = 0;
    // Lines of size pixels inside rect; round gives the corners' ellipse (0: square).
    virtual void DrawBorder(const UiRect& rect, std::uint32_t argb, int size, UiSize round) = 0;
    // The source part of the picture stretched over target.
    virtual void DrawPicture(const UiPicture& picture, const UiRect& source, const UiRect& target) = 0;
    // Text in rect, laid out by style (DT_* bits), drawn without the colour's alpha;
    // nothing for empty text or rect. DT_SINGLELINE: one line, shortened at its end
    // (DT_END_ELLIPSIS) or in its middle by ElidePath (DT_PATH_ELLIPSIS, with the
    // host's measurements). Otherwise the text's own line breaks, and DT_WORDBREAK
    // wraps the lines at words.
    virtual void DrawText(const UiRect& rect, std::u16string_view text, const UiFont& font, std::uint32_t argb,
                          std::uint32_t style) = 0;
    // One line whose baseline starts at origin; for runs of markup laid out by the toolkit.
    virtual void DrawTextRun(UiPoint origin, std::u16string_view text, const UiFont& font, std::uint32_t argb) = 0;
    // The text's width, and the font's ascent and line height.
    virtual TextExtent MeasureText(std::u16string_view text, const UiFont& font) = 0;
    // The keyboard focus mark: a dotted rectangle of black and white dots, seen on any
    // background; nothing for a rectangle narrower or lower than 2 pixels.
    virtual void DrawFocusRect(const UiRect& rect) = 0;
    // Clips what follows to rect (or the rounded rectangle) within the current clip, until PopClip.
    virtual void PushClip(const UiRect& rect) = 0;
    virtual void PushRoundClip(const UiRect& rect, UiSize round) = 0;
    virtual void PopClip() = 0;

protected:
    ~UiCanvas() = default;
};

}  // namespace quillon

#pragma once
// A canvas that keeps what is drawn on it as plain data, so a test can check
// what a control paints without any platform. Text is measured as if every
// UTF-16 unit were half the font's size wide (bold ones one pixel wider).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/core/canvas.h"

namespace quillon {

// Readable failures.
inline void PrintTo(const UiRect& r, std::ostream* out) {
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline void PrintTo(const UiPoint& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }

}  // namespace quillon

namespace quillon::testing {

enum class DrawKind { FILL, GRADIENT, BORDER, PICTURE, TEXT, TEXT_RUN, FOCUS_RECT, PUSH_CLIP, PUSH_ROUND_CLIP, POP_CLIP };

struct DrawCall {
    DrawKind kind = DrawKind::FILL;
    UiRect rect;            // target, clip, or the text's box
    UiRect source;          // PICTURE
    std::uint32_t color = 0;
    std::uint32_t color2 = 0;  // GRADIENT's bottom
    int size = 0;              // BORDER
    UiSize round;              // BORDER, PUSH_ROUND_CLIP
    const UiPicture* picture = nullptr;
    std::u16string text;
    UiFont font;
    std::uint32_t style = 0;
    UiPoint origin;  // TEXT_RUN
};

class RecordingCanvas final : public UiCanvas {
public:
    void FillRect(const UiRect& rect, std::uint32_t argb) override;
    void FillGradient(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) override;
    void DrawBorder(const UiRect& rect, std::uint32_t argb, int size, UiSize round) override;
    void DrawPicture(const UiPicture& picture, const UiRect& source, const UiRect& target) override;
    void DrawText(const UiRect& rect, std::u16string_view text, const UiFont& font, std::uint32_t argb,
                  std::uint32_t style) override;
    void DrawTextRun(UiPoint origin, std::u16string_view text, const UiFont& font, std::uint32_t argb) override;
    TextExtent MeasureText(std::u16string_view text, const UiFont& font) override;
    void DrawFocusRect(const UiRect& rect) override;
    void PushClip(const UiRect& rect) override;
    void PushRoundClip(const UiRect& rect, UiSize round) override;
    void PopClip() override;

    // The calls of one kind, in the order made.
    std::vector<DrawCall> Of(DrawKind kind) const;

    std::vector<DrawCall> calls;

private:
    DrawCall& Add(DrawKind kind, const UiRect& rect = {});
};

}  // namespace quillon::testing

#include "tests/toolkit/support/recording_canvas.h"

namespace quillon::testing {

DrawCall& RecordingCanvas::Add(DrawKind kind, const UiRect& rect) {
    DrawCall& call = calls.emplace_back();
    call.kind = kind;
    call.rect = rect;
    return call;
}

void RecordingCanvas::FillRect(const UiRect& rect, std::uint32_t argb) { Add(DrawKind::FILL, rect).color = argb; }

void RecordingCanvas::FillGradient(const UiRect& rect, std::uint32_t top, std::uint32_t bottom) {
    DrawCall& call = Add(DrawKind::GRADIENT, rect);
    call.color = top;
    call.color2 = bottom;
}

void RecordingCanvas::DrawBorder(const UiRect& rect, std::uint32_t argb, int size, UiSize round) {
    DrawCall& call = Add(DrawKind::BORDER, rect);
    call.color = argb;
    call.size = size;
    call.round = round;
}

void RecordingCanvas::DrawPicture(const UiPicture& picture, const UiRect& source, const UiRect& target) {
    DrawCall& call = Add(DrawKind::PICTURE, target);
    call.source = source;
    call.picture = &picture;
}

void RecordingCanvas::DrawText(const UiRect& rect, std::u16string_view text, const UiFont& font, std::uint32_t argb,
                               std::uint32_t style) {
    DrawCall& call = Add(DrawKind::TEXT, rect);
    call.color = argb;
    call.text = text;
    call.font = font;
    call.style = style;
}

void RecordingCanvas::DrawTextRun(UiPoint origin, std::u16string_view text, const UiFont& font, std::uint32_t argb) {
    DrawCall& call = Add(DrawKind::TEXT_RUN);
    call.color = argb;
    call.text = text;
    call.font = font;
    call.origin = origin;
}

TextExtent RecordingCanvas::MeasureText(std::u16string_view text, const UiFont& font) {
    const int unit = font.pixelSize / 2 + (font.bold ? 1 : 0);
    return {static_cast<int>(text.size()) * unit, font.pixelSize, font.pixelSize + font.pixelSize / 4};
}

void RecordingCanvas::DrawFocusRect(const UiRect& rect) { Add(DrawKind::FOCUS_RECT, rect); }

void RecordingCanvas::PushClip(const UiRect& rect) { Add(DrawKind::PUSH_CLIP, rect); }

void RecordingCanvas::PushRoundClip(const UiRect& rect, UiSize round) { Add(DrawKind::PUSH_ROUND_CLIP, rect).round = round; }

void RecordingCanvas::PopClip() { Add(DrawKind::POP_CLIP); }

std::vector<DrawCall> RecordingCanvas::Of(DrawKind kind) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
        if (call.kind == kind) found.push_back(call);
    }
    return found;
}

}  // namespace quillon::testing

#pragma once
// The GDI+ side of the toolkit's drawing: a canvas over a Graphics, pictures
// decoded from memory, and the fonts the layouts describe.
#include "toolkit/hosts/win32/win32_api.h"

#include <memory>
#include <span>
#include <vector>

namespace quillon {

class GdiplusPicture final : public UiPicture {
public:
    explicit GdiplusPicture(std::unique_ptr<Gdiplus::Bitmap> bitmap) : m_bitmap(std::move(bitmap)) {}
    UiSize Size() const override {
        return {static_cast<std::int32_t>(m_bitmap->GetWidth()), static_cast<std::int32_t>(m_bitmap->GetHeight())};
    }
    Gdiplus::Bitmap& Bitmap() const { return *m_bitmap; }

private:
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};

// Null when the bytes are no picture GDI+ reads (PNG among others).
std::unique_ptr<GdiplusPicture> DecodeGdiplusPicture(std::span<const std::uint8_t> bytes);

class GdiplusCanvas final : public UiCanvas {
public:
    // scale: device pixels per toolkit pixel.
    GdiplusCanvas(Gdiplus::Graphics& graphics, float scale);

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

private:
    Gdiplus::Graphics& m_graphics;
    std::vector<Gdiplus::GraphicsState> m_saved;
};

}  // namespace quillon

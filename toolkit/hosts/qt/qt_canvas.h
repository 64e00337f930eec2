#pragma once
// The toolkit's canvas over a QPainter, and the pictures it draws: QImages
// decoded from the skin's bytes.
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/core/canvas.h"

namespace quillon {

class QtPicture : public UiPicture {
public:
    explicit QtPicture(QImage image) : m_image(std::move(image)) {}
    UiSize Size() const override { return {m_image.width(), m_image.height()}; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// Null when Qt reads no picture from the bytes.
std::unique_ptr<UiPicture> DecodeQtPicture(std::span<const std::uint8_t> bytes);

class QtCanvas final : public UiCanvas {
public:
    explicit QtCanvas(QPainter& painter);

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
    QPainter& m_painter;
};

}  // namespace quillon

// Title-bar button sprites: one glyph in three cells of 42x24, darkest first,
// because the layouts take pushed, hot and normal from left to right.
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "tools/skin_images/skin_images.h"

namespace quillon {
namespace {

constexpr int CELL_WIDTH = 42;
constexpr int CELL_HEIGHT = 24;
const QColor CELL_COLOURS[] = {QColor(0x8A, 0x8A, 0x8A), QColor(0xD6, 0xD6, 0xD6), QColor(0xFF, 0xFF, 0xFF)};

using Glyph = std::function<void(QPainter&, const QColor&)>;

QImage DrawSprite(const Glyph& glyph) {
    QImage sprite(CELL_WIDTH * 3, CELL_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < 3; ++cell) {
        painter.save();
        // Glyphs are drawn around the origin, which sits at the cell's centre.
        painter.translate(cell * CELL_WIDTH + CELL_WIDTH / 2, CELL_HEIGHT / 2);
        glyph(painter, CELL_COLOURS[cell]);
        painter.restore();
    }
    painter.end();
    return sprite.convertToFormat(QImage::Format_ARGB32);
}

void DrawCross(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-5, -5), QPointF(5, 5));
    painter.drawLine(QPointF(-5, 5), QPointF(5, -5));
}

void DrawMenuMark(QPainter& painter, const QColor& colour) {
    painter.fillRect(QRect(-6, -6, 12, 2), colour);
    QPainterPath triangle;
    triangle.moveTo(-6, -1);
    triangle.lineTo(6, -1);
    triangle.lineTo(0, 5);
    triangle.closeSubpath();
    painter.fillPath(triangle, colour);
}

void DrawMinimiseBar(QPainter& painter, const QColor& colour) {
    painter.fillRect(QRect(-6, -1, 12, 2), colour);
}

}  // namespace

std::vector<SkinImage> DrawTitleButtons() {
    return {
        {"btn_close.png", DrawSprite(DrawCross)},
        {"btn_menu.png", DrawSprite(DrawMenuMark)},
        {"btn_min.png", DrawSprite(DrawMinimiseBar)},
    };
}

}  // namespace quillon

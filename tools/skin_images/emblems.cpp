// The application emblem and the check-box sprite. Letters are pixel-aligned
// blocks rather than font text, so the picture does not depend on installed fonts.
#include <QPainter>
#include <QPainterPath>

#include "tools/skin_images/skin_images.h"

namespace quillon {
namespace {

const QColor ARROW(0xA6, 0x1E, 0x00);
const QColor LETTERS(0xF7, 0xCE, 0xDF);

QImage TransparentCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Letters are 7x14 with strokes 2 pixels wide; (x, y) is the top-left corner.
void DrawB(QPainter& painter, int x, int y) {
    painter.fillRect(x, y, 2, 14, LETTERS);
    for (int bar : {0, 6, 12}) painter.fillRect(x, y + bar, 6, 2, LETTERS);
    painter.fillRect(x + 5, y + 2, 2, 4, LETTERS);
    painter.fillRect(x + 5, y + 8, 2, 4, LETTERS);
}

void DrawH(QPainter& painter, int x, int y) {
    painter.fillRect(x, y, 2, 14, LETTERS);
    painter.fillRect(x + 5, y, 2, 14, LETTERS);
    painter.fillRect(x, y + 6, 7, 2, LETTERS);
}

void DrawD(QPainter& painter, int x, int y) {
    painter.fillRect(x, y, 2, 14, LETTERS);
    painter.fillRect(x, y, 6, 2, LETTERS);
    painter.fillRect(x, y + 12, 6, 2, LETTERS);
    painter.fillRect(x + 5, y + 2, 2, 10, LETTERS);
}

}  // namespace

QImage DrawIcon(int size) {
    QImage icon = TransparentCanvas(size, size);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 48-unit grid; at 48 pixels every letter block lands on whole pixels.
    painter.scale(size / double(ICON_GRID), size / double(ICON_GRID));
    QPainterPath arrow;
    arrow.moveTo(1, 13);
    arrow.lineTo(26, 13);
    arrow.lineTo(26, 3);
    arrow.lineTo(47, 24);
    arrow.lineTo(26, 45);
    arrow.lineTo(26, 35);
    arrow.lineTo(1, 35);
    arrow.closeSubpath();
    painter.fillPath(arrow, ARROW);
    // Below 32 pixels the letters would be a blur of pink: the arrow alone reads better.
    if (size >= 32) {
        painter.setRenderHint(QPainter::Antialiasing, size != ICON_GRID);
        DrawB(painter, 4, 17);
        DrawH(painter, 13, 17);
        DrawD(painter, 22, 17);
    }
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawCheckBox() {
    QImage sprite = TransparentCanvas(41, 64);
    QPainter painter(&sprite);
    const QRect box(12, 8, 17, 17);
    // Unchecked: an empty white box, outlined so it shows on light grounds too.
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(0x8A, 0x8A, 0x8A));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // Checked: a blue box with a white tick, one cell lower.
    const QRect checked = box.translated(0, 32);
    painter.fillRect(checked, QColor(0x1E, 0x6F, 0xD9));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{15.5, 48.5}, {19.5, 52.5}, {26.0, 44.0}};
    painter.drawPolyline(tick, 3);
    painter.end();
    return sprite.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace quillon

/*
 * Draws a window's client area into an image: the toolkit paints first, through a WM_PAINT that
 * carries the image's painter, then visible child widgets go on top, and the widget's mask cuts
 * the result to shape.
 */
#include "toolkit/window/window_snapshot.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

QImage RenderWindow(CWindowWnd& window) {
    const UiRect client = window.GetClientRect();
    QImage image(client.Width(), client.Height(), QImage::Format_ARGB32_Premultiplied);
    // A client area without width or height gives a null image, which cannot be painted on.
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    const QWidget* widget = window.GetWidget();
    {
        // Scoped so that it ends before the children render: an image takes one painter at a time.
        QPainter painter(&image);
        PaintRequest request{painter, client};
        window.SendMessage(WM_PAINT, 0, reinterpret_cast<LPARAM>(&request));
    }
    // Widgets that controls embed (the web view) paint over the toolkit's pixels.
    if (widget) {
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(widget)) child->render(&image, child->pos());
        }
    }
    const QRegion shape = widget ? widget->mask() : QRegion();
    // An empty mask means a rectangular window, whose image is returned uncut.
    if (!shape.isEmpty()) {
        QImage cut(image.size(), image.format());
        cut.fill(Qt::transparent);
        QPainter painter(&cut);
        painter.setClipRegion(shape);
        painter.drawImage(0, 0, image);
        painter.end();
        image = cut;
    }
    return image;
}

}  // namespace quillon

#include "toolkit/hosts/qt/qt_snapshot.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/qt/qt_canvas.h"
#include "toolkit/hosts/qt/qt_window.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

QImage RenderWindow(CWindowWnd& window) {
    const UiRect client = window.GetClientRect();
    const QWidget* widget = QtWidgetOf(window);
    // As many pixels as the screen shows: twice as many each way at a device pixel ratio of 2.
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    QImage image(QSize(client.Width(), client.Height()) * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        PaintRequest request{canvas, client};
        window.SendMessage(WM_PAINT, 0, reinterpret_cast<LPARAM>(&request));
    }
    // Widgets that controls embed (the web view) paint over the toolkit's pixels.
    if (widget) {
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(widget)) child->render(&image, child->pos());
        }
    }
    const QRegion shape = widget ? widget->mask() : QRegion();
    if (!shape.isEmpty()) {
        QImage cut(image.size(), image.format());
        cut.setDevicePixelRatio(ratio);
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

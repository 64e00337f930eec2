// Runs on a real X server (started by window_smoke_test): opens the main
// layout in a borderless window and checks what the server shows. Prints one
// line per failed check and exits with 1 when any failed.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdio>

#include "tests/toolkit/support/toolkit_test_support.h"
#include "toolkit/hosts/qt/qt_host.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what);
    std::fflush(stdout);
}

// Mouse events as the window system sends them, by global position.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, widget->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags from a client point by (dx, dy) in small steps; returns how far the window went.
QPoint Drag(CWindowWnd& window, UiPoint from, int dx, int dy) {
    QWidget* widget = QtWidgetOf(window);
    const QPoint before = widget->pos();
    const QPoint start = widget->mapToGlobal(QPoint(from.x, from.y));
    SendMouse(widget, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step) {
        SendMouse(widget, QEvent::MouseMove, start + QPoint(dx * step / 5, dy * step / 5), Qt::NoButton, Qt::LeftButton);
        testing::PumpEvents(20);
    }
    SendMouse(widget, QEvent::MouseButtonRelease, start + QPoint(dx, dy), Qt::LeftButton, Qt::NoButton);
    testing::WaitUntil([&] { return widget->pos() != before; }, 2000);
    testing::PumpEvents(100);
    return widget->pos() - before;
}

QColor ScreenPixel(QPoint global) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

int Probe() {
    testing::UseBuiltInSkin();
    LayoutWindow window(u"skin.xml", FrameKind::MAIN);
    window.Create(NO_WINDOW, u"Quillon", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_ACCEPTFILES, 0, 0, 600, 400);
    window.CenterWindow();
    window.ShowWindow();
    QWidget* widget = QtWidgetOf(window);
    Check(testing::WaitUntil([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }, 10000),
          "the window is exposed");
    testing::PumpEvents(300);

    Check(widget->windowFlags().testFlag(Qt::FramelessWindowHint), "the window asks for no frame");
    Check(widget->frameGeometry() == widget->geometry(), "the window has no frame around it");
    Check(widget->size() == QSize(1000, 700), "the window has the layout's size");

    // The corners show the server's white root window (-wr); just inside them the window paints.
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    Check(ScreenPixel(origin) == QColor(Qt::white), "the top left corner is cut off");
    Check(ScreenPixel(origin + QPoint(999, 699)) == QColor(Qt::white), "the bottom right corner is cut off");
    Check(ScreenPixel(origin + QPoint(2, 0)) != QColor(Qt::white), "the window starts next to the corner");
    Check(testing::Near(ScreenPixel(origin + QPoint(600, 0)), QColor(0x55, 0x55, 0x55), 3),
          "the title bar is painted up to the top edge");

    const QPoint moved = Drag(window, {500, 30}, 60, 40);
    Check(moved == QPoint(60, 40), "dragging the empty title bar moves the window with the mouse");

    CControlUI* close = window.PaintManager().FindControl(u"closebtn");
    const QPoint stayed = Drag(window, testing::CentreOf(*close), -80, 60);
    Check(stayed == QPoint(0, 0), "dragging a title button does not move the window");

    window.DestroyWindow();
    testing::FlushDeletes();
    std::printf("%d failed\n", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quillon::QtHost host;
    return quillon::Probe();
}

#include "tests/toolkit/support/toolkit_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>

#include "skin/skin_package.h"
#include "toolkit/window/message_loop.h"

namespace quillon::testing {
namespace {

void SendMouse(CWindowWnd& window, QEvent::Type type, UiPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QWidget* widget = QtWidgetOf(window);
    if (!widget) return;
    const QPointF local(point.x, point.y);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void UseBuiltInSkin() {
    const auto package = SkinPackage();
    CPaintManagerUI::SetResourceZip(package.data(), package.size());
}

// Renders the whole window for one pixel; to read several, take one RenderWindow image.
QColor PixelAt(CWindowWnd& window, int x, int y) { return RenderWindow(window).pixelColor(x, y); }

// Halves round toward zero: the rectangle {957, 13, 999, 37} gives (978, 25).
UiPoint CentreOf(const CControlUI& control) {
    const UiRect& pos = control.GetPos();
    return {(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
}

void MoveMouse(CWindowWnd& window, UiPoint point) {
    SendMouse(window, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
}

void PressMouse(CWindowWnd& window, UiPoint point) {
    SendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
}

void ReleaseMouse(CWindowWnd& window, UiPoint point) {
    SendMouse(window, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

// The move comes first so that the control under the point is hovered before it is pressed, as
// with a real mouse.
void ClickAt(CWindowWnd& window, UiPoint point) {
    MoveMouse(window, point);
    PressMouse(window, point);
    ReleaseMouse(window, point);
}

void ClickControl(CWindowWnd& window, const CControlUI& control) { ClickAt(window, CentreOf(control)); }

void HoverControl(CWindowWnd& window, const CControlUI& control) { MoveMouse(window, CentreOf(control)); }

void Wheel(CWindowWnd& window, UiPoint point, int delta) {
    QWidget* widget = QtWidgetOf(window);
    if (!widget) return;
    const QPointF local(point.x, point.y);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void PressKey(CWindowWnd& window, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    QWidget* widget = QtWidgetOf(window);
    if (!widget) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(widget, &press);
    // The press may have closed the window.
    if (!(widget = QtWidgetOf(window))) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(widget, &release);
}

QString HoverToolTip(CWindowWnd& window, UiPoint point) {
    MoveMouse(window, point);
    QWidget* widget = QtWidgetOf(window);
    const QPoint local(point.x, point.y);
    QHelpEvent help(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    // The tip guesses its format, as a QLabel with automatic text format does.
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The action waits for the event loop, so a test can queue it and then make a call that blocks in
// a loop of its own, such as a modal window.
void RunSoon(std::function<void()> action) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(action)); }

void PumpEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The condition is tested before the clock, so one that holds at the start succeeds without
// handling events, and one that turns true during the last round still counts.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Reads the request before clearing it, so a second call reports false unless another quit was
// asked for.
bool TakeQuitRequest() {
    const bool pending = IsQuitPending();
    ConsumeQuit();
    return pending;
}

// Objects given to deleteLater are normally freed when control returns to the event loop; this
// frees them at once.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Compares the channels one by one, alpha included, so a transparent pixel does not match an
// opaque one of the same colour.
bool Near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

}  // namespace quillon::testing

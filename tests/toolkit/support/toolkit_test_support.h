#pragma once
// Helpers for tests that drive toolkit windows offscreen: clicking and
// hovering controls through real Qt mouse events, answering a modal loop,
// and reading painted pixels.
#include <QColor>
#include <QImage>
#include <functional>
#include <string_view>

#include "toolkit/hosts/qt/qt_geometry.h"
#include "toolkit/hosts/qt/qt_snapshot.h"
#include "toolkit/hosts/qt/qt_window.h"
#include "toolkit/toolkit.h"

namespace quillon::testing {

// Uses the skin built into the program as the resource source.
void UseBuiltInSkin();

// The point's pixel as painted now (transparent outside the window's shape).
QColor PixelAt(CWindowWnd& window, int x, int y);

UiPoint CentreOf(const CControlUI& control);

// Real mouse events on the window's widget, in client coordinates.
void MoveMouse(CWindowWnd& window, UiPoint point);
void PressMouse(CWindowWnd& window, UiPoint point);
void ReleaseMouse(CWindowWnd& window, UiPoint point);
void ClickAt(CWindowWnd& window, UiPoint point);
void ClickControl(CWindowWnd& window, const CControlUI& control);
void HoverControl(CWindowWnd& window, const CControlUI& control);
void Wheel(CWindowWnd& window, UiPoint point, int delta);

// A real key press and release on the window's widget (Qt::Key_Tab, Qt::Key_O...).
void PressKey(CWindowWnd& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

// Hovers the point until the tip shows, and returns the text as the tip displays it.
QString HoverToolTip(CWindowWnd& window, UiPoint point);

// Runs action from the event loop as soon as it runs, e.g. inside ShowModal.
void RunSoon(std::function<void()> action);

// Handles events for that long, whether or not any come.
void PumpEvents(int ms);

// Handles pending events until condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// True when PostQuitMessage was called since the last loop or check; the request is used up.
bool TakeQuitRequest();

// Frees the widgets of destroyed windows.
void FlushDeletes();

// Colour channels within tolerance.
bool Near(const QColor& actual, const QColor& expected, int tolerance = 2);

}  // namespace quillon::testing

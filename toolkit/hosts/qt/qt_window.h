#pragma once
// The Qt side of a CWindowWnd: a top-level QWidget that turns Qt events into
// window messages, and the NativeWindow that carries out what the window asks.
#include <QEvent>
#include <QPoint>
#include <QWidget>

#include "toolkit/ui_types.h"
#include "toolkit/window/native_window.h"

class QScreen;

namespace quillon {

class CWindowWnd;

// A message posted from any thread, delivered on the UI thread.
class PostedMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    PostedMessageEvent(std::uint32_t message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}
    const std::uint32_t message;
    const WPARAM wParam;
    const LPARAM lParam;
};

class WindowHost final : public QWidget {
public:
    explicit WindowHost(CWindowWnd* window);
    // From now on events reach no window.
    void Detach() { m_window = nullptr; }
    // Frameless when the style has neither caption nor sizing frame.
    void ApplyStyle(std::uint32_t style, std::uint32_t exStyle);
    // Sends WM_SIZE when the size or the minimised/maximised state changed since the last one.
    void ReportSize();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab is a key message like any other: the window's controls take the focus, not Qt's widgets.
    bool focusNextPrevChild(bool) override { return false; }
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LRESULT Send(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendButton(std::uint32_t message, const QMouseEvent* event);
    // WM_KEYDOWN or WM_KEYUP for a key that has a virtual key; false for one that has none.
    bool SendKey(std::uint32_t message, const QKeyEvent* event);
    // A press on the caption becomes a window move once the mouse moves.
    bool ContinueCaptionDrag(const QPointF& global);

    CWindowWnd* m_window;
    std::int64_t m_reportedSize = -1;
    WPARAM m_reportedState = 0;
    bool m_captionPressed = false;
    bool m_moving = false;      // we move the window ourselves
    bool m_systemMove = false;  // the window system moves it
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;
};

class QtNativeWindow final : public NativeWindow {
public:
    explicit QtNativeWindow(CWindowWnd& window);
    // The widget goes once none of its own event handlers runs.
    ~QtNativeWindow() override;

    WindowHost* Widget() const { return m_widget; }

    void Post(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void ApplyStyle(std::uint32_t style, std::uint32_t exStyle) override;
    void Realize(NativeWindow* owner) override;
    void SetTitle(std::u16string_view title) override;
    std::u16string Title() const override;
    void SetIcon(std::span<const std::uint8_t> png) override;
    void Resize(std::int32_t cx, std::int32_t cy) override;
    void ReportSize() override;
    void MoveFrame(std::int32_t x, std::int32_t y) override;
    UiSize ClientSize() const override;
    UiRect FrameRect() const override;
    void SetSizeLimits(UiSize minimum, UiSize maximum) override;
    UiSize MinimumSize() const override;
    UiPoint ScreenToClient(UiPoint point) const override;
    UiPoint ClientToScreen(UiPoint point) const override;
    MonitorInfo Monitor() const override;
    UiRect WorkArea() const override;
    void Show(ShowCommand command) override;
    void Activate(bool raise) override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    bool IsVisible() const override;
    bool IsEnabled() const override;
    void SetEnabled(bool enabled) override;
    void SetShape(const WindowRegion* region) override;
    void Invalidate(const UiRect& rect) override;
    void ShowToolTip(std::u16string_view text, UiPoint client) override;

private:
    WindowHost* m_widget;
};

// A screen's whole area and work area; nothing without a screen.
MonitorInfo QtScreenInfo(const QScreen* screen);

// The widget behind a window, while it has one; for embedded views, dialogs' owners and tests.
QWidget* QtWidgetOf(const CWindowWnd& window);

}  // namespace quillon

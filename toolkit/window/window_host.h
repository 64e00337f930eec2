#pragma once
// The Qt widget behind a CWindowWnd: turns Qt events into window messages and
// carries out what the window asks of the native side. Internal to the toolkit.
#include <QEvent>
#include <QPoint>
#include <QWidget>

#include "toolkit/ui_types.h"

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

class WindowHost : public QWidget {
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

}  // namespace quillon

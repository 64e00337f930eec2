/*
 * Translates between Qt and the Win32-style messages a CWindowWnd understands. Qt events enter the
 * handlers of WindowHost, are packed into wParam and lParam, and go through Send to the window;
 * messages queued by Post come back out in event(). QtNativeWindow works the other way and carries
 * out the window's requests on its WindowHost. The caption fields link a press to the moves and
 * the release that follow it. On teardown the widget is detached first, and from then on its
 * events reach no window.
 */
#include "toolkit/hosts/qt/qt_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/window_messages.h"
#include "toolkit/core/key_state.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/qt/qt_canvas.h"
#include "toolkit/hosts/qt/qt_geometry.h"
#include "toolkit/window/drop_files.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {
namespace {

// The bits Win32 uses in the wParam of mouse messages; both buttons held give 3.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;

// Qt positions are fractional and messages carry whole pixels: 10.7 becomes 10, and the cast cuts
// toward zero.
LPARAM ClientParam(const QPointF& point) {
    return MakePointParam(static_cast<std::int32_t>(point.x()), static_cast<std::int32_t>(point.y()));
}

// Takes the buttons held after the event, so a left press carries MK_LBUTTON and a left release
// does not, as in Win32.
WPARAM KeyState(Qt::MouseButtons buttons) {
    return ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0) | ((buttons & Qt::RightButton) ? MK_RBUTTON : 0);
}

// The Win32 virtual key of a Qt key, 0 for keys the windows do not use.
WPARAM VirtualKey(int key) {
    // Qt reports a letter by its upper-case code with or without Shift, so both "a" and "A" give
    // 0x41.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<WPARAM>(key);  // the same codes
    }
    // Both sets of function keys are consecutive: F5 is 4 past Key_F1, so it becomes VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt turns Shift+Tab into a key of its own; SendKey puts the Shift back.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

// lParam of a key message: a repeat count of 1, bit 30 when the key was already
// down (auto-repeat), bit 31 on release.
LPARAM KeyData(const QKeyEvent* event, bool release) {
    // A first press gives 0x00000001, an auto-repeat 0x40000001 and a release 0xC0000001.
    std::uint32_t data = 1;
    if (release || event->isAutoRepeat()) data |= 1u << 30;
    if (release) data |= 1u << 31;
    return static_cast<LPARAM>(data);
}

// The local files among the dragged URLs, in their order; web links are left out. An empty result
// means there is nothing to take, and the drag handlers then leave the drag unaccepted.
std::vector<std::u16string> DroppedFiles(const QMimeData* mime) {
    std::vector<std::u16string> names;
    if (!mime || !mime->hasUrls()) return names;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        // Separators as the dialogs give them ("\" on Windows).
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        // Copies the characters, because path ends with this turn of the loop.
        names.emplace_back(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<std::size_t>(path.size()));
    }
    return names;
}

}  // namespace

// Registered on first use and kept, so that event() compares against the same number each event
// was made with. The initialisation of a local static is thread-safe, which matters as the first
// post may come from any thread.
QEvent::Type PostedMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Made without a Qt parent, so its QtNativeWindow has to delete it.
WindowHost::WindowHost(CWindowWnd* window) : QWidget(nullptr, Qt::Window), m_window(window) {
    // Qt no longer clears the background before paintEvent, which avoids flicker but obliges the
    // window to paint every pixel of the rectangle it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking Qt reports moves only while a button is down, and controls would get no
    // WM_MOUSEMOVE for hovering.
    setMouseTracking(true);
    // Keys reach the window, which hands them to its controls.
    setFocusPolicy(Qt::StrongFocus);
}

// The way to the window for everything but posted messages. Answers 0 once detached. A handler may
// destroy the window during the call; the widget itself lasts until deleteLater takes effect, so
// callers can still touch their own fields afterwards.
LRESULT WindowHost::Send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return m_window ? m_window->Deliver(message, wParam, lParam) : 0;
}

void WindowHost::ApplyStyle(std::uint32_t style, std::uint32_t exStyle) {
    Qt::WindowFlags flags = Qt::Window;
    if ((style & (WS_CAPTION | WS_THICKFRAME)) == 0) flags |= Qt::FramelessWindowHint;
    // Changing the flags hides a shown widget, so it is done only for a real difference, and the
    // visibility is read beforehand to be restored.
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);  // hides the widget
        if (shown) show();
    }
    setAcceptDrops((exStyle & WS_EX_ACCEPTFILES) != 0);
}

// Called from several events that can tell of the same change, so it compares with the last report
// and stays silent on a repeat. Width goes in the upper 32 bits and height in the lower: 800 by
// 600 is 800 * 2^32 + 600. The initial -1 matches no real size, so the first call always sends.
void WindowHost::ReportSize() {
    WPARAM state = SIZE_RESTORED;
    // Tested first, because a window minimised from the maximised state answers true to both.
    if (isMinimized()) state = SIZE_MINIMIZED;
    else if (isMaximized()) state = SIZE_MAXIMIZED;
    const std::int64_t packed = (static_cast<std::int64_t>(width()) << 32) | static_cast<std::uint32_t>(height());
    if (packed == m_reportedSize && state == m_reportedState) return;
    // Stored before sending: if the window resizes itself while handling WM_SIZE, the nested call
    // must compare with the new values.
    m_reportedSize = packed;
    m_reportedState = state;
    Send(WM_SIZE, state, MakePointParam(width(), height()));
}

// Cases that break still go on to QWidget::event, which does Qt's own work for them; those that
// return true end here.
bool WindowHost::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        // Qt sends this once the mouse has rested for a while, so it serves as WM_MOUSEHOVER. The
        // window answers through ShowToolTip if it has a tip.
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        Send(WM_MOUSEHOVER, 0, MakePointParam(pos.x(), pos.y()));
        return true;
    }
    case QEvent::WindowActivate:
        Send(WM_NCACTIVATE, 1, 0);
        Send(WM_SETFOCUS);
        break;
    case QEvent::WindowDeactivate:
        Send(WM_NCACTIVATE, 0, 0);
        Send(WM_KILLFOCUS);
        break;
    case QEvent::Show:
        // Comes before WM_SHOWWINDOW so that the window knows its size when told it is shown.
        ReportSize();
        Send(WM_SHOWWINDOW, 1, 0);
        break;
    case QEvent::Hide:
        Send(WM_SHOWWINDOW, 0, 0);
        break;
    default:
        if (event->type() == PostedMessageEvent::EventType()) {
            const auto* posted = static_cast<PostedMessageEvent*>(event);
            // A message still queued when the window was detached is dropped here.
            if (m_window) m_window->DeliverPosted(posted->message, posted->wParam, posted->lParam);
            return true;
        }
    }
    return QWidget::event(event);
}

// The request lives on this stack frame and travels as a pointer in lParam, so it may be used only
// until Send returns. Its rectangle is the part to repaint, not the whole client area.
void WindowHost::paintEvent(QPaintEvent* event) {
    if (!m_window) return;
    QPainter painter(this);
    QtCanvas canvas(painter);
    PaintRequest request{canvas, FromQRect(event->rect())};
    Send(WM_PAINT, 0, reinterpret_cast<LPARAM>(&request));
}

void WindowHost::SendButton(std::uint32_t message, const QMouseEvent* event) {
    Send(message, KeyState(event->buttons()), ClientParam(event->position()));
}

// A left press on the caption is still sent as WM_LBUTTONDOWN; whether it becomes a window move is
// decided later, in ContinueCaptionDrag. The hit test takes screen coordinates, the button message
// client ones.
void WindowHost::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint global = event->globalPosition().toPoint();
        m_captionPressed = Send(WM_NCHITTEST, 0, MakePointParam(global.x(), global.y())) == HTCAPTION;
        // Reset here as well as on release, so a drag whose release never reached this widget
        // leaves nothing behind.
        m_moving = m_systemMove = false;
        m_pressGlobal = global;
        m_pressWindowPos = pos();
        SendButton(WM_LBUTTONDOWN, event);
    } else if (event->button() == Qt::RightButton) {
        SendButton(WM_RBUTTONDOWN, event);
    }
}

// True when the mouse move belongs to a window move, and the window then gets no WM_MOUSEMOVE for
// it.
bool WindowHost::ContinueCaptionDrag(const QPointF& global) {
    if (m_moving) {
        // Reckoned from the press each time, so no error adds up: a window at (100, 100) pressed
        // at (150, 110) is at (120, 105) when the mouse is at (170, 115).
        move(m_pressWindowPos + (global.toPoint() - m_pressGlobal));
        return true;
    }
    if (m_systemMove) return true;
    // Lets a click tremble a little. With a drag distance of 10, a shift of 6 across and 3 down is
    // still a click, while 6 and 4 start the move.
    if ((global.toPoint() - m_pressGlobal).manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) {
        return false;
    }
    // The press that started the move is no click any more.
    Send(WM_CANCELMODE);
    QWindow* native = windowHandle();
    if (native && native->startSystemMove()) {
        m_systemMove = true;
    } else {
        // Window systems without a window manager refuse; move it ourselves.
        m_moving = true;
        move(m_pressWindowPos + (global.toPoint() - m_pressGlobal));
    }
    return true;
}

void WindowHost::mouseMoveEvent(QMouseEvent* event) {
    if (m_captionPressed && (event->buttons() & Qt::LeftButton) && ContinueCaptionDrag(event->globalPosition())) {
        return;
    }
    Send(WM_MOUSEMOVE, KeyState(event->buttons()), ClientParam(event->position()));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Read before the flags are cleared. The release that ends a window move is swallowed,
        // since WM_CANCELMODE has already ended the press.
        const bool moved = m_moving || m_systemMove;
        m_captionPressed = m_moving = m_systemMove = false;
        if (!moved) SendButton(WM_LBUTTONUP, event);
    } else if (event->button() == Qt::RightButton) {
        SendButton(WM_RBUTTONUP, event);
    }
}

// Qt sends this in place of the second press, so the window sees down, up, double click, up, or a
// second down without CS_DBLCLKS.
void WindowHost::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Without CS_DBLCLKS a second click is a plain press, as on the system.
    const bool doubleClicks = m_window && (m_window->GetClassStyle() & CS_DBLCLKS);
    if (!doubleClicks) {
        mousePressEvent(event);
        return;
    }
    // The second click must not start dragging the caption if the mouse moves before its release.
    m_captionPressed = m_moving = m_systemMove = false;
    SendButton(WM_LBUTTONDBLCLK, event);
}

void WindowHost::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    const QPoint global = event->globalPosition().toPoint();
    // The signed delta fills bits 16 to 31. Passing through 16 bits first keeps a negative sign
    // from spreading: one notch back is -120, or 0xFF88, which gives 0xFF880001 with the left
    // button held.
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | KeyState(event->buttons());
    Send(WM_MOUSEWHEEL, wParam, MakePointParam(global.x(), global.y()));
}

// On false nothing was sent, and the callers pass the key to QWidget instead.
bool WindowHost::SendKey(std::uint32_t message, const QKeyEvent* event) {
    const WPARAM key = VirtualKey(event->key());
    if (key == 0) return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Backtab counts as Shift held even if Qt leaves out the modifier, so that the window can tell
    // it from a plain Tab.
    const KeyStateScope state(modifiers.testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Backtab,
                              modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier));
    Send(message, key, KeyData(event, message == WM_KEYUP));
    return true;
}

void WindowHost::keyPressEvent(QKeyEvent* event) {
    if (!SendKey(WM_KEYDOWN, event)) QWidget::keyPressEvent(event);
}

void WindowHost::keyReleaseEvent(QKeyEvent* event) {
    if (!SendKey(WM_KEYUP, event)) QWidget::keyReleaseEvent(event);
}

void WindowHost::leaveEvent(QEvent*) { Send(WM_MOUSELEAVE); }

void WindowHost::resizeEvent(QResizeEvent*) { ReportSize(); }

void WindowHost::moveEvent(QMoveEvent*) { Send(WM_MOVE, 0, MakePointParam(x(), y())); }

void WindowHost::changeEvent(QEvent* event) {
    // The state can change without a resize, and ReportSize compares both.
    if (event->type() == QEvent::WindowStateChange) ReportSize();
    if (event->type() == QEvent::EnabledChange) Send(WM_ENABLE, isEnabled() ? 1 : 0, 0);
    QWidget::changeEvent(event);
}

// An accepted close event would make Qt hide the widget, behind the window's back.
void WindowHost::closeEvent(QCloseEvent* event) {
    // The window system's close button asks, as the system menu would; the window decides.
    event->ignore();
    Send(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowHost::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

// Qt asks again as the drag moves, so the answer must match dragEnterEvent.
void WindowHost::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void WindowHost::dropEvent(QDropEvent* event) {
    // Lives only until Send returns; a handler must take the names it needs during WM_DROPFILES.
    DropFiles drop(DroppedFiles(event->mimeData()));
    if (drop.Count() == 0) return;
    event->acceptProposedAction();
    Send(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}

QtNativeWindow::QtNativeWindow(CWindowWnd& window) : m_widget(new WindowHost(&window)) {}

// Detach comes first because hide() raises a Hide event at once, which would otherwise send
// WM_SHOWWINDOW to a window that is going away.
QtNativeWindow::~QtNativeWindow() {
    m_widget->Detach();
    m_widget->hide();
    m_widget->deleteLater();
}

// Qt's queue takes ownership of the event and deletes it after delivery, hence the bare new.
// postEvent may be called from any thread.
void QtNativeWindow::Post(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication::postEvent(m_widget, new PostedMessageEvent(message, wParam, lParam));
}

void QtNativeWindow::ApplyStyle(std::uint32_t style, std::uint32_t exStyle) { m_widget->ApplyStyle(style, exStyle); }

void QtNativeWindow::Realize(NativeWindow* owner) {
    // Asking for the id makes Qt create the native window; until then windowHandle() is null. The
    // owner should be realised before the windows it owns, or its null handle sets no parent.
    m_widget->winId();
    if (owner) m_widget->windowHandle()->setTransientParent(static_cast<QtNativeWindow*>(owner)->m_widget->windowHandle());
}

void QtNativeWindow::SetTitle(std::u16string_view title) { m_widget->setWindowTitle(ToQString(title)); }

std::u16string QtNativeWindow::Title() const { return FromQString(m_widget->windowTitle()); }

// Data that does not decode as an image leaves the present icon in place.
void QtNativeWindow::SetIcon(std::span<const std::uint8_t> png) {
    QImage image;
    if (image.loadFromData(png.data(), static_cast<int>(png.size()))) {
        m_widget->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }
}

void QtNativeWindow::Resize(std::int32_t cx, std::int32_t cy) { m_widget->resize(cx, cy); }

// Qt would wait for a hidden window to be shown before it tells of a new size.
void QtNativeWindow::ReportSize() { m_widget->ReportSize(); }

void QtNativeWindow::MoveFrame(std::int32_t x, std::int32_t y) { m_widget->move(x, y); }

// Without the frame, whereas FrameRect and MoveFrame count the title bar and borders in.
UiSize QtNativeWindow::ClientSize() const { return {m_widget->width(), m_widget->height()}; }

UiRect QtNativeWindow::FrameRect() const { return FromQRect(m_widget->frameGeometry()); }

void QtNativeWindow::SetSizeLimits(UiSize minimum, UiSize maximum) {
    m_widget->setMinimumSize(minimum.cx, minimum.cy);
    // Qt accepts no size above QWIDGETSIZE_MAX, which also stands for "no limit", so a huge
    // maximum is cut to it.
    m_widget->setMaximumSize(std::min(maximum.cx, QWIDGETSIZE_MAX), std::min(maximum.cy, QWIDGETSIZE_MAX));
}

UiSize QtNativeWindow::MinimumSize() const { return {m_widget->minimumWidth(), m_widget->minimumHeight()}; }

UiPoint QtNativeWindow::ScreenToClient(UiPoint point) const {
    const QPoint client = m_widget->mapFromGlobal(QPoint(point.x, point.y));
    return {client.x(), client.y()};
}

UiPoint QtNativeWindow::ClientToScreen(UiPoint point) const {
    const QPoint screen = m_widget->mapToGlobal(QPoint(point.x, point.y));
    return {screen.x(), screen.y()};
}

MonitorInfo QtScreenInfo(const QScreen* screen) {
    if (!screen) return {};
    return {FromQRect(screen->geometry()), FromQRect(screen->availableGeometry())};
}

// Goes by the centre of the frame: with two screens 1920 wide side by side, a frame 400 wide at x
// = 1800 belongs to the second. A centre outside every screen gives the primary one.
MonitorInfo QtNativeWindow::Monitor() const {
    QScreen* screen = QGuiApplication::screenAt(m_widget->frameGeometry().center());
    return QtScreenInfo(screen ? screen : QGuiApplication::primaryScreen());
}

UiRect QtNativeWindow::WorkArea() const {
    QScreen* screen = m_widget->screen();
    return QtScreenInfo(screen ? screen : QGuiApplication::primaryScreen()).work;
}

// SHOW keeps a maximised or minimised state, while SHOW_NORMAL clears it.
void QtNativeWindow::Show(ShowCommand command) {
    switch (command) {
    case ShowCommand::HIDE: m_widget->hide(); break;
    case ShowCommand::SHOW: m_widget->show(); break;
    case ShowCommand::SHOW_NORMAL: m_widget->showNormal(); break;
    case ShowCommand::MINIMIZE: m_widget->showMinimized(); break;
    case ShowCommand::MAXIMIZE: m_widget->showMaximized(); break;
    }
}

// Raising only changes the stacking order; the focus needs activateWindow.
void QtNativeWindow::Activate(bool raise) {
    if (raise) m_widget->raise();
    m_widget->activateWindow();
}

bool QtNativeWindow::IsMinimized() const { return m_widget->isMinimized(); }
bool QtNativeWindow::IsMaximized() const { return m_widget->isMaximized(); }
bool QtNativeWindow::IsVisible() const { return m_widget->isVisible(); }
bool QtNativeWindow::IsEnabled() const { return m_widget->isEnabled(); }

void QtNativeWindow::SetEnabled(bool enabled) { m_widget->setEnabled(enabled); }

// Null gives the window back its full rectangle. Otherwise the mask is the union of the region's
// spans, in client coordinates, and RenderWindow cuts its image by the same mask.
void QtNativeWindow::SetShape(const WindowRegion* region) {
    if (!region) {
        m_widget->clearMask();
        return;
    }
    QRegion shape;
    for (const UiRect& span : RoundRectSpans(*region)) shape += ToQRect(span);
    m_widget->setMask(shape);
    m_widget->update();
}

// Only schedules a repaint; Qt merges several calls into one paintEvent.
void QtNativeWindow::Invalidate(const UiRect& rect) { m_widget->update(ToQRect(rect)); }

void QtNativeWindow::ShowToolTip(std::u16string_view text, UiPoint client) {
    const QPoint at = m_widget->mapToGlobal(QPoint(client.x, client.y));
    // An empty text takes down the tip on show.
    if (text.empty()) {
        QToolTip::hideText();
    } else {
        // Qt guesses markup in tips; file names are shown exactly as written.
        const QString plain = QStringLiteral("<p style='white-space:pre'>") + ToQString(text).toHtmlEscaped() +
                              QStringLiteral("</p>");
        QToolTip::showText(at, plain, m_widget);
    }
}

// The cast relies on every native window in this host being a QtNativeWindow. Null while the
// window has none.
QWidget* QtWidgetOf(const CWindowWnd& window) {
    const NativeWindow* native = window.GetNativeWindow();
    return native ? static_cast<const QtNativeWindow*>(native)->Widget() : nullptr;
}

}  // namespace quillon

#include "toolkit/hosts/qt/qt_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>

#include "toolkit/hosts/qt/qt_canvas.h"
#include "toolkit/hosts/qt/qt_geometry.h"
#include "toolkit/hosts/qt/qt_page_view.h"
#include "toolkit/hosts/qt/qt_window.h"

namespace quillon {
namespace {

class QtLoop final : public NestedLoop {
public:
    void Run() override { m_loop.exec(); }
    void Quit() override { m_loop.quit(); }

private:
    QEventLoop m_loop;
};

}  // namespace

QtHost::QtHost() { SetUiHost(this); }

QtHost::~QtHost() {
    if (GetUiHost() == this) SetUiHost(nullptr);
}

std::unique_ptr<NativeWindow> QtHost::CreateNativeWindow(CWindowWnd& window) {
    // Windows here end by PostQuitMessage only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return std::make_unique<QtNativeWindow>(window);
}

MonitorInfo QtHost::PrimaryMonitor() { return QtScreenInfo(QGuiApplication::primaryScreen()); }

std::unique_ptr<NestedLoop> QtHost::CreateLoop() { return std::make_unique<QtLoop>(); }

void QtHost::PostTask(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void QtHost::ProcessMessages(std::chrono::milliseconds maxWait) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, static_cast<int>(maxWait.count()));
}

std::unique_ptr<BrowserView> QtHost::CreateBrowserView(CWindowWnd& window, std::u16string_view offlineText) {
    return CreateQtPageView(QtWidgetOf(window), offlineText);
}

std::unique_ptr<UiPicture> QtHost::DecodePicture(std::span<const std::uint8_t> bytes) {
    return DecodeQtPicture(bytes);
}

CDuiString QtHost::GetInstancePath() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return FromQString(QDir::toNativeSeparators(folder));
}

}  // namespace quillon

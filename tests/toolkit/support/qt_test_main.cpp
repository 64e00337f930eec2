// GoogleTest main for tests that need a Qt application: offscreen unless the
// environment names another platform. The offscreen screen is 1920×1080 (the
// work area too), or WIDTHxHEIGHT from QUILLON_TEST_SCREEN, so that windows
// open at their own size unless a test asks for a small screen;
// WIDTHxHEIGHT*SCALE also sets QT_SCALE_FACTOR. Pages of other hosts than
// this machine go to a proxy that refuses them.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QNetworkProxy>
#include <QTemporaryFile>

#include "toolkit/hosts/qt/qt_host.h"

namespace {

// The offscreen platform reads its screens from a file named on the platform's name.
bool ConfigureOffscreenScreen(QTemporaryFile& file) {
    const QByteArray screen = qEnvironmentVariableIsEmpty("QUILLON_TEST_SCREEN") ? QByteArray("1920x1080")
                                                                                 : qgetenv("QUILLON_TEST_SCREEN");
    const QList<QByteArray> sizeAndScale = screen.split('*');
    if (sizeAndScale.size() == 2) qputenv("QT_SCALE_FACTOR", sizeAndScale[1]);
    const QList<QByteArray> sides = sizeAndScale[0].split('x');
    if (sides.size() != 2 || !file.open()) return false;
    file.write("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " + sides[0] +
               ", \"height\": " + sides[1] + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    return true;
}

// A socket bound to a loopback port without listening: connections to it are
// refused at once. Windows that show the maker's page then ask no name server,
// so no test leaves the machine and no lookup outlives the test that began it.
// Qt bypasses the proxy for loopback addresses, where the tests' servers listen.
class RefusingLoopbackProxy {
public:
    RefusingLoopbackProxy() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", ntohs(address.sin_port)));
        active_ = true;
    }
    ~RefusingLoopbackProxy() {
        if (socket_ >= 0) close(socket_);
    }
    RefusingLoopbackProxy(const RefusingLoopbackProxy&) = delete;
    RefusingLoopbackProxy& operator=(const RefusingLoopbackProxy&) = delete;

    bool Active() const { return active_; }

private:
    int socket_;
    bool active_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !ConfigureOffscreenScreen(screens)) return 2;
    QApplication app(argc, argv);
    quillon::QtHost host;
    const RefusingLoopbackProxy proxy;
    if (!proxy.Active()) return 2;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Windows hand their widgets to deleteLater; let them go before the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

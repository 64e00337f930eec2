#pragma once
// quillon.exe under Wine on an Xvfb server of the test's own, beside the Linux
// window on the same server: starting both, finding their windows, clicking,
// typing, dropping files and taking screenshots, and the ink of text in a
// screenshot. Its tests are made by quillon_wine_window_test (CMake), which
// defines QUILLON_WINDOWS_BUILD, QUILLON_LINUX and QUILLON_XDND_DROP.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "tests/windows/wine_prefix.h"

namespace quillon {

namespace fs = std::filesystem;

inline const QString QUILLON_EXE = QStringLiteral(QUILLON_WINDOWS_BUILD "/ui/app/quillon.exe");
inline constexpr int SCREEN_WIDTH = 1280;
inline constexpr int SCREEN_HEIGHT = 1024;
inline constexpr int WINDOW_WIDTH = 1000;  // the skin's size
inline constexpr int WINDOW_HEIGHT = 700;
inline constexpr QPoint START_BUTTON{170, 611};  // 开始转换

inline int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels of text in a box: those far from the most common colour of its edge, where no text reaches.
inline std::vector<QPoint> Ink(const QImage& image, const QRect& box) {
    std::map<QRgb, int> counts;
    for (int x = box.left(); x <= box.right(); ++x) {
        ++counts[image.pixel(x, box.top())];
        ++counts[image.pixel(x, box.bottom())];
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        ++counts[image.pixel(box.left(), y)];
        ++counts[image.pixel(box.right(), y)];
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<QPoint> ink;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (ChannelDistance(image.pixel(x, y), background) > 48) ink.emplace_back(x, y);
        }
    }
    return ink;
}

struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

class WindowOnWine : public testing::Test {
protected:
    virtual QSize ScreenSize() const { return {SCREEN_WIDTH, SCREEN_HEIGHT}; }

    void SetUp() override {
        // -displayfd 1: the server picks a free display and writes its number to our pipe.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(ScreenSize().width()).arg(ScreenSize().height()),
                       QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        QByteArray display;
        if (server_.waitForStarted(10000)) {
            while (!display.contains('\n') && server_.waitForReadyRead(10000)) display += server_.readAllStandardOutput();
        }
        display = display.trimmed();
        ASSERT_FALSE(display.isEmpty()) << "Xvfb cannot start";
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        root_ = test::MakeFolder("quillon-window");
    }

    void TearDown() override {
        Stop(linux_);
        Stop(windows_);
        // Wine's own processes (and a program that outlived its loader) go with the server.
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        Stop(server_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static void Stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }

    QString Output(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(program, arguments);
        process.waitForFinished(20000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    void Start(QProcess& process, const QString& program, const QStringList& arguments) {
        process.setProcessEnvironment(environment_);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(20000)) << program.toStdString();
    }

    void StartLinux(const QStringList& files = {}) { Start(linux_, QStringLiteral(QUILLON_LINUX), files); }
    void StartWindows(const QStringList& files = {}) {
        Start(windows_, QStringLiteral("wine"), QStringList{QUILLON_EXE} + files);
    }

    // The program's visible windows of that X class: the main window, boxes (not the systems' helper windows).
    QStringList Windows(const QString& windowClass) {
        QStringList shown;
        for (const QString& window :
             Output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--class"),
                                                QStringLiteral("^%1$").arg(QRegularExpression::escape(windowClass))})
                 .split(u'\n', Qt::SkipEmptyParts)) {
            const Geometry geometry = GeometryOf(window);
            if (geometry.width >= 100 && geometry.height >= 50) shown << window;
        }
        return shown;
    }

    Geometry GeometryOf(const QString& window) {
        const QString info =
            Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        const auto field = [&](const char* name) {
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(name))).match(info);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        return {field("X"), field("Y"), field("WIDTH"), field("HEIGHT")};
    }

    // The window of that class at the skin's size (times scale), once it is shown and painted.
    QString WaitForMainWindow(const QString& windowClass, int scale = 1) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 90000) {
            for (const QString& window : Windows(windowClass)) {
                const Geometry geometry = GeometryOf(window);
                if (geometry.width == WINDOW_WIDTH * scale && geometry.height == WINDOW_HEIGHT * scale) {
                    QThread::msleep(1500);  // the first paint
                    return window;
                }
            }
            QThread::msleep(300);
        }
        return {};
    }

    // The window as the screen shows it, kept as name in the working folder.
    QImage Screenshot(const QString& window, const QString& name) {
        const Geometry at = GeometryOf(window);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-display"), environment_.value(QStringLiteral("DISPLAY")),
                           QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                           QStringLiteral("%1x%2+%3+%4").arg(at.width).arg(at.height).arg(at.x).arg(at.y),
                           QStringLiteral("+repage"), name});
        return QImage(name).convertToFormat(QImage::Format_RGB32);
    }

    // Keys go to the window under the pointer on a server without a window manager.
    void Keys(const QString& window, const QStringList& keys) {
        const Geometry at = GeometryOf(window);
        Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x + at.width / 2),
                                           QString::number(at.y + at.height / 2)});
        Output(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("50")} + keys);
    }

    // Typed into the window that has the focus.
    void Type(const QString& text) {
        Output(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // The pointer off every window, so that nothing shows the hover or a tooltip.
    void ParkPointer() {
        Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        QThread::msleep(500);
    }

    // Waits for the program to show that many windows; false when it does not within the time.
    bool WaitForWindows(const QString& windowClass, qsizetype count) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            if (Windows(windowClass).size() == count) return true;
            QThread::msleep(300);
        }
        return false;
    }

    void Click(const QString& window, int x, int y) {
        const Geometry at = GeometryOf(window);
        Output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x + x),
                                           QString::number(at.y + y), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Walks the folder browser's tree to the folder by keys: to "/", then down to each folder by
    // the first plain letters of its name (xdotool types no other characters into Wine).
    void PickInFolderTree(const QString& browser, const fs::path& folder) {
        // The browser opens with its OK button focused; its tree comes before it.
        Keys(browser, {QStringLiteral("shift+Tab")});
        QStringList steps{QStringLiteral("/")};
        for (const fs::path& part : folder.relative_path()) {
            const std::string name = part.string();
            const auto plainEnd = std::find_if(name.begin(), name.end(), [](unsigned char c) {
                return std::isalnum(c) == 0 && c != '.' && c != '-' && c != '_';
            });
            steps << QString::fromStdString(std::string(name.begin(), plainEnd));
        }
        for (const QString& step : steps) {
            EXPECT_FALSE(step.isEmpty()) << folder << ": a folder whose name begins with no plain letter";
            Type(step);
            // Letters in quick succession search on; after a pause they begin a new search.
            QThread::msleep(700);
            Keys(browser, {QStringLiteral("Right")});  // opens the folder
            QThread::msleep(700);
        }
    }

    static QString MainWindowClass(bool windows) { return windows ? QStringLiteral("quillon.exe") : QStringLiteral("quillon"); }

    // The main window of quillon.exe (windows) or of the Linux program, started with these names.
    QString StartSide(bool windows, const QStringList& files) {
        if (windows) {
            StartWindows(files);
        } else {
            StartLinux(files);
        }
        return WaitForMainWindow(MainWindowClass(windows));
    }

    void StopSide(bool windows) {
        Stop(windows ? windows_ : linux_);
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    }

    // Starts the conversion of the listed files; the window as the screen shows it once the
    // end box has come up beside it, or a null picture when it does not.
    QImage ConvertListed(const QString& window, bool windows, const QString& name) {
        Click(window, START_BUTTON.x(), START_BUTTON.y());
        QElapsedTimer timer;
        timer.start();
        while (Windows(MainWindowClass(windows)).size() < 2 && timer.elapsed() < 60000) QThread::msleep(300);
        if (Windows(MainWindowClass(windows)).size() < 2) return {};
        QThread::msleep(500);
        return Screenshot(window, name);
    }

    // Drops the files on the window at that point of it, as a drag from a file manager does:
    // the drag source's exit code, 0 once the window has taken the drop.
    int Drop(const QString& window, QPoint at, const std::vector<fs::path>& files) {
        const Geometry where = GeometryOf(window);
        QStringList arguments{QString::number(where.x + at.x()), QString::number(where.y + at.y())};
        for (const fs::path& file : files) arguments << QString::fromStdString(file.string());
        QProcess source;
        Start(source, QStringLiteral(QUILLON_XDND_DROP), arguments);
        return source.waitForFinished(60000) && source.exitStatus() == QProcess::NormalExit ? source.exitCode() : -1;
    }

    // The Linux window with these files, as the screen shows it; closed again afterwards.
    QImage LinuxLook(const QStringList& files, const QString& name) {
        StartLinux(files);
        const QString window = WaitForMainWindow(QStringLiteral("quillon"));
        EXPECT_FALSE(window.isEmpty()) << "no Linux window";
        const QImage look = window.isEmpty() ? QImage() : Screenshot(window, name);
        Stop(linux_);
        return look;
    }

    QProcess server_;
    QProcess linux_;
    QProcess windows_;
    QProcessEnvironment environment_;
    fs::path root_;
};

}  // namespace quillon

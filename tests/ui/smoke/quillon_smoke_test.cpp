// The real quillon binary on a real X server: the window that a user sees at
// start, measured with the X utilities, a screenshot of it, and real key
// presses; and its command line. What the program asks of the web goes to a
// proxy on this machine that serves the maker's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "tests/notice/loopback_http_server.h"

namespace {

constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

const std::string MAKERS_PAGE = "http://" QUILLON_MAKER_HOST "/quillon/ad.html";
// A page whose one table fills the top of the page area with a colour of its own.
constexpr const char* PAGE_MARKUP =
    "<html><body><table width=\"100%\" cellpadding=\"40\" bgcolor=\"#20a040\"><tr><td>Quillon</td></tr></table>"
    "</body></html>";

// Runs a tool to its end and returns its standard output. A tool that cannot start yields an empty
// string, so callers see it as "no match" rather than as an error.
QString Output(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

// Reads the first number after the label, so "Width: 1000" gives 1000. Matching is case-sensitive,
// which keeps "Width" from hitting xwininfo's "Border width". The label goes into the pattern
// unescaped and must not hold regex characters. A missing field gives -1, which a real coordinate
// of -1 would also give.
int Field(const QString& info, const char* label) {
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class QuillonOnXvfb : public ::testing::Test {
protected:
    // Read in SetUp, not in a constructor, so an override in a derived fixture takes effect.
    virtual QSize ScreenSize() const { return {SCREEN_WIDTH, SCREEN_HEIGHT}; }

    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        const QString size = QStringLiteral("%1x%2x24").arg(ScreenSize().width()).arg(ScreenSize().height());
        // -displayfd 1: the server picks a free display and writes its number to our pipe.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-wr")});
        QByteArray display;
        if (server_.waitForStarted(10000)) {
            while (!display.contains('\n') && server_.waitForReadyRead(10000)) display += server_.readAllStandardOutput();
        }
        display = display.trimmed();
        if (display.isEmpty()) GTEST_SKIP() << "Xvfb cannot start";
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Every other request (the notice's) finds nothing, which shows nothing.
        proxy_ = std::make_unique<quillon::test::LoopbackHttpServer>([](const std::string& target) {
            return target == MAKERS_PAGE
                       ? quillon::test::HttpReply(200, PAGE_MARKUP, "Content-Type: text/html; charset=utf-8\r\n")
                       : quillon::test::HttpReply(404, "");
        });
        environment_.insert(QStringLiteral("http_proxy"), QString::fromStdString(proxy_->Url("")));
        environment_.remove(QStringLiteral("no_proxy"));
        environment_.remove(QStringLiteral("NO_PROXY"));
    }

    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.terminate();
            if (!program_.waitForFinished(5000)) program_.kill();
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
        }
        proxy_.reset();
    }

    // The id of the top-level window titled "Quillon", once it is mapped.
    QString WaitForWindow() {
        QElapsedTimer timer;
        timer.start();
        // The quotes and colon make the title match exactly, and the group captures the window id.
        const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"Quillon\": \\("));
        // Polls for up to 60 seconds but stops early if the program exits, so a crash at start
        // does not cost the full wait.
        while (timer.elapsed() < 60000 && program_.state() == QProcess::Running) {
            const QString tree = Output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, environment_);
            const QRegularExpressionMatch match = line.match(tree);
            // The tree also lists windows that are not mapped yet, so a second query on the id
            // checks that this one is viewable.
            if (match.hasMatch() &&
                Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), match.captured(1)}, environment_)
                    .contains(QStringLiteral("IsViewable")))
                return match.captured(1);
            QThread::msleep(200);
        }
        // The null string counts as empty, which is what the tests check.
        return {};
    }

    void Start(const QStringList& arguments = {}) {
        program_.setProcessEnvironment(environment_);
        // Passes the program's own output through to the test log, where it helps to explain a
        // failure.
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(QUILLON_PATH), arguments);
        // A fatal failure here leaves only this helper. The test goes on, and WaitForWindow then
        // returns empty at once because nothing is running.
        ASSERT_TRUE(program_.waitForStarted(10000));
    }

    Geometry GeometryOf(const QString& window) {
        const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, environment_);
        return {Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"), Field(info, "Width"),
                Field(info, "Height")};
    }

    // The program's windows that are on the screen (main window, dialogs).
    int VisibleWindows() {
        const QString ids = Output(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                    QStringLiteral("quillon")},
                                   environment_);
        // The tool prints one id per line; skipping empty parts makes empty output count as 0
        // instead of 1.
        return int(ids.split(u'\n', Qt::SkipEmptyParts).size());
    }

    // Waits for the exact count, so it serves both for a dialog opening (2) and for one closing
    // (1). It polls because the program reacts some time after a key or click.
    bool WaitForVisibleWindows(int count) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (VisibleWindows() == count) return true;
            QThread::msleep(200);
        }
        return false;
    }

    // A window only takes keys once it has been set up, which a busy machine can put off after
    // it is mapped: the key is pressed again while the windows are not yet down to count.
    bool PressUntilVisibleWindows(const QString& key, int count) {
        for (int press = 0; press < 3; ++press) {
            Xdotool({QStringLiteral("key"), key});
            if (WaitForVisibleWindows(count)) return true;
        }
        return false;
    }

    void Xdotool(const QStringList& arguments) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment_);
        xdotool.start(QStringLiteral("xdotool"), arguments);
        // Not fatal: the test goes on, and the message shows the arguments of the failed command.
        EXPECT_TRUE(xdotool.waitForFinished(20000) && xdotool.exitCode() == 0) << arguments.join(u' ').toStdString();
    }

    // A screenshot of the whole screen, kept beside the test for whoever wants to look.
    void Screenshot(const QString& name) {
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), environment_.value(QStringLiteral("DISPLAY")),
                                                     QStringLiteral("-window"), QStringLiteral("root"), name});
    }

    std::unique_ptr<quillon::test::LoopbackHttpServer> proxy_;
    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
};

TEST_F(QuillonOnXvfb, OpensCentredBorderlessAt1000By700AndPaintsItsLayout) {
    Start();
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled Quillon appeared";
    // Let the first paint land.
    QThread::msleep(1500);

    const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, environment_);
    // On the 1280 by 1024 screen the centred origin is 140, 162, and one pixel either way is
    // accepted.
    const Geometry geometry = GeometryOf(window);
    EXPECT_EQ(geometry.width, 1000) << info.toStdString();
    EXPECT_EQ(geometry.height, 700) << info.toStdString();
    // Centred to the pixel (an odd leftover may go either side).
    EXPECT_LE(std::abs(geometry.x - (SCREEN_WIDTH - 1000) / 2), 1) << info.toStdString();
    EXPECT_LE(std::abs(geometry.y - (SCREEN_HEIGHT - 700) / 2), 1) << info.toStdString();

    // Motif hints: decorations are named (flag 2) and none are asked for.
    const QString hints = Output(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")}, environment_);
    // The groups are flags, functions and decorations in that order, so the third must be zero.
    // toUInt with base 16 accepts the "0x" prefix.
    const QRegularExpressionMatch motif =
        QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(hints);
    ASSERT_TRUE(motif.hasMatch()) << hints.toStdString();
    EXPECT_TRUE(motif.captured(1).toUInt(nullptr, 16) & 2u) << hints.toStdString();
    EXPECT_EQ(motif.captured(3).toUInt(nullptr, 16), 0u) << hints.toStdString();

    // The screenshot, kept beside the test for whoever wants to look.
    const QString shot = QStringLiteral("quillon-window.png");
    // The crop uses the measured origin, for example "1000x700+140+162", so pixel 0, 0 of the
    // image is the window's corner even when centring is off by one.
    const QString crop = QStringLiteral("1000x700+%1+%2").arg(geometry.x).arg(geometry.y);
    // execute blocks until the tool has finished, so the image can be read right after it.
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), environment_.value(QStringLiteral("DISPLAY")),
                                                 QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                 crop, QStringLiteral("+repage"), shot});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << "no screenshot";
    ASSERT_EQ(image.size(), QSize(1000, 700));
    // Allows 3 steps per channel: 0x55 is 85, so 82 to 88 passes.
    const auto near = [](QColor actual, QColor expected) {
        return std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3 &&
               std::abs(actual.blue() - expected.blue()) <= 3;
    };
    // SetUp starts the server with -wr, which makes the root window white. A square corner would
    // show the window's own colour here instead.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "the rounded corner shows the root window";
    EXPECT_TRUE(near(image.pixelColor(600, 5), QColor(0x55, 0x55, 0x55))) << "the title bar";
    EXPECT_TRUE(near(image.pixelColor(100, 650), QColor(0x99, 0x99, 0x99))) << "the progress bar";
    EXPECT_EQ(program_.state(), QProcess::Running) << "the program is still up";
}

TEST_F(QuillonOnXvfb, KeysOpenTheFileDialogAndCloseTheAboutWindow) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    // A file named on the command line is listed at start; its long folder is shortened in the middle.
    const QString deep = QStringLiteral("/srv/recordings/2015-10-19/camera-front-door/night/") +
                         QStringLiteral("archive/").repeated(12) + QStringLiteral("cam1.bhd");
    Start({deep});
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty());
    QThread::msleep(1000);
    ASSERT_EQ(VisibleWindows(), 1);
    const Geometry main = GeometryOf(window);
    // Keys go to the window under the pointer on a server without a window manager.
    const auto at = [&](int x, int y) { return QStringList{QString::number(main.x + x), QString::number(main.y + y)}; };
    Xdotool(QStringList{QStringLiteral("mousemove")} + at(500, 400));

    // Tab twice: the focus mark on the minimise button.
    Xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    QThread::msleep(500);
    Screenshot(QStringLiteral("quillon-keyboard.png"));

    Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+o")});
    EXPECT_TRUE(WaitForVisibleWindows(2)) << "Ctrl+O opens the file dialog";
    QThread::msleep(500);
    Screenshot(QStringLiteral("quillon-open-dialog.png"));
    // Escape means nothing to the main window, so a second press cannot do more than the first.
    EXPECT_TRUE(PressUntilVisibleWindows(QStringLiteral("Escape"), 1)) << "Escape cancels the file dialog";

    // The about button: the window shows the maker's page. Then Escape.
    Xdotool(QStringList{QStringLiteral("mousemove")} + at(894, 25));
    Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(WaitForVisibleWindows(2)) << "the about window opens";
    QThread::msleep(1000);
    Screenshot(QStringLiteral("quillon-about.png"));
    const std::vector<std::string> targets = proxy_->Targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), MAKERS_PAGE), 1);
    const QString about = Output(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QStringLiteral("关于本程序")},
                                 environment_)
                              .trimmed();
    ASSERT_FALSE(about.isEmpty()) << "the about window is titled 关于本程序";
    const Geometry aboutWindow = GeometryOf(about);
    // Below the title strip (40) and the text (100): the page's table.
    const QColor page = QImage(QStringLiteral("quillon-about.png"))
                            .pixelColor(aboutWindow.x + aboutWindow.width / 2, aboutWindow.y + 40 + 100 + 30);
    EXPECT_EQ(page, QColor(0x20, 0xa0, 0x40)) << page.name().toStdString();
    Xdotool(QStringList{QStringLiteral("mousemove")} + at(500, 400));
    EXPECT_TRUE(PressUntilVisibleWindows(QStringLiteral("Escape"), 1)) << "Escape closes the about window";
    EXPECT_EQ(program_.state(), QProcess::Running) << "the about button's window closes without quitting";
}

// A desktop whose work area is shorter than the window (1080p at 150 % leaves about 650 pixels).
class QuillonOnAShortScreen : public QuillonOnXvfb {
protected:
    // 620 is less than the window's usual height of 700, while 1280 still leaves room for its full
    // width. Only the height should therefore change.
    QSize ScreenSize() const override { return {1280, 620}; }
};

TEST_F(QuillonOnAShortScreen, TheWindowShrinksToTheScreenWithItsBottomInView) {
    Start();
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty());
    QThread::msleep(1500);
    const Geometry geometry = GeometryOf(window);
    EXPECT_EQ(geometry.width, 1000);
    // The window takes the full height of the screen, so its top has to be at 0 for the bottom to
    // stay in view.
    EXPECT_EQ(geometry.height, 620);
    EXPECT_EQ(geometry.y, 0);
    Screenshot(QStringLiteral("quillon-short-screen.png"));
    const QImage image(QStringLiteral("quillon-short-screen.png"));
    ASSERT_FALSE(image.isNull());
    // The progress bar's grey, just above the status line at the bottom.
    const QColor bar = image.pixelColor(geometry.x + 100, geometry.y + geometry.height - 50);
    // The sampled row is 50 pixels above the bottom, the same distance as row 650 in the 700 pixel
    // window. One channel is enough to tell this grey from the white root.
    EXPECT_LE(std::abs(bar.red() - 0x99), 3) << bar.name().toStdString();
}

// Needs no X server, so it is a plain test on the offscreen platform and runs even where the
// fixture's tests are skipped.
TEST(QuillonCommandLine, AnOptionIsRefusedWithAUsageLineAndStatusTwo) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLON_PATH), {QStringLiteral("--verbose"), QStringLiteral("a.bhd")});
    ASSERT_TRUE(program.waitForFinished(60000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("usage: quillon [FILE.bhd...]"))) << errors.toStdString();
    // The usage line belongs on standard error alone, which keeps standard output empty for
    // scripts.
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

}  // namespace

// The real quillon binary on a real X server: the window that a user sees at
// start, measured with the X utilities, and a screenshot of it.
#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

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

int Field(const QString& info, const char* label) {
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class QuillonOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        const QString size = QStringLiteral("%1x%2x24").arg(SCREEN_WIDTH).arg(SCREEN_HEIGHT);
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
    }

    // The id of the top-level window titled "Quillon", once it is mapped.
    QString WaitForWindow() {
        QElapsedTimer timer;
        timer.start();
        const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"Quillon\": \\("));
        while (timer.elapsed() < 60000 && program_.state() == QProcess::Running) {
            const QString tree = Output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, environment_);
            const QRegularExpressionMatch match = line.match(tree);
            if (match.hasMatch() &&
                Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), match.captured(1)}, environment_)
                    .contains(QStringLiteral("IsViewable")))
                return match.captured(1);
            QThread::msleep(200);
        }
        return {};
    }

    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
};

TEST_F(QuillonOnXvfb, OpensCentredBorderlessAt1000By700AndPaintsItsLayout) {
    program_.setProcessEnvironment(environment_);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(QUILLON_PATH), {});
    ASSERT_TRUE(program_.waitForStarted(10000));
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window titled Quillon appeared";
    // Let the first paint land.
    QThread::msleep(1500);

    const QString info = Output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, environment_);
    const Geometry geometry{Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
                            Field(info, "Width"), Field(info, "Height")};
    EXPECT_EQ(geometry.width, 1000) << info.toStdString();
    EXPECT_EQ(geometry.height, 700) << info.toStdString();
    // Centred to the pixel (an odd leftover may go either side).
    EXPECT_LE(std::abs(geometry.x - (SCREEN_WIDTH - 1000) / 2), 1) << info.toStdString();
    EXPECT_LE(std::abs(geometry.y - (SCREEN_HEIGHT - 700) / 2), 1) << info.toStdString();

    // Motif hints: decorations are named (flag 2) and none are asked for.
    const QString hints = Output(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")}, environment_);
    const QRegularExpressionMatch motif =
        QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(hints);
    ASSERT_TRUE(motif.hasMatch()) << hints.toStdString();
    EXPECT_TRUE(motif.captured(1).toUInt(nullptr, 16) & 2u) << hints.toStdString();
    EXPECT_EQ(motif.captured(3).toUInt(nullptr, 16), 0u) << hints.toStdString();

    // The screenshot, kept beside the test for whoever wants to look.
    const QString shot = QStringLiteral("quillon-window.png");
    const QString crop = QStringLiteral("1000x700+%1+%2").arg(geometry.x).arg(geometry.y);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), environment_.value(QStringLiteral("DISPLAY")),
                                                 QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                 crop, QStringLiteral("+repage"), shot});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << "no screenshot";
    ASSERT_EQ(image.size(), QSize(1000, 700));
    const auto near = [](QColor actual, QColor expected) {
        return std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3 &&
               std::abs(actual.blue() - expected.blue()) <= 3;
    };
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "the rounded corner shows the root window";
    EXPECT_TRUE(near(image.pixelColor(600, 5), QColor(0x55, 0x55, 0x55))) << "the title bar";
    EXPECT_TRUE(near(image.pixelColor(100, 650), QColor(0x99, 0x99, 0x99))) << "the progress bar";
    EXPECT_EQ(program_.state(), QProcess::Running) << "the program is still up";
}

}  // namespace

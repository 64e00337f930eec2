// A real window on a real X server: starts Xvfb, runs the probe against it
// and reports what the probe found. Skipped only when no X server can start.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

TEST(WindowSmoke, BorderlessRoundedAndDraggedByItsCaptionOnXvfb) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-wr")});
    QByteArray display;
    if (server.waitForStarted(10000)) {
        while (!display.contains('\n') && server.waitForReadyRead(10000)) display += server.readAllStandardOutput();
    }
    display = display.trimmed();
    if (display.isEmpty()) {
        server.kill();
        server.waitForFinished(5000);
        GTEST_SKIP() << "Xvfb cannot start: " << server.readAllStandardError().toStdString();
    }

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString lsan = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + u':') +
                                                           QStringLiteral("suppressions=" XVFB_PROBE_SUPPRESSIONS));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(XVFB_PROBE_PATH), {});
    const bool finished = probe.waitForFinished(120000);
    if (!finished) probe.kill();
    const QByteArray output = probe.readAll();
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();

    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
}

}  // namespace

// skin-preview, run as the maintainers run it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// exitCode is the program's own code, or -1 when it gave none; output holds what it printed.
struct Outcome {
    int exitCode;
    QByteArray output;
};

// Runs the program to its end and blocks meanwhile. A timeout, a failed start and a crash come
// back as -1, which cannot be mistaken for the codes 0, 1 and 2 that the tests expect.
Outcome Preview(const QStringList& arguments) {
    QProcess process;
    // Error messages land in the same buffer as normal output, so a failed ASSERT prints them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(SKIN_PREVIEW_PATH), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {-1, "timed out"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

TEST(SkinPreview, RendersBothLayoutsAtTheirSizesWithRoundedCorners) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* layout;
        QSize size;
        bool demo;
    };
    // The demo case must stay last: each run overwrites shot.png, and the checks after the loop
    // read what the last one left.
    const Case cases[] = {{"skin.xml", {1000, 700}, false}, {"about.xml", {800, 600}, false}, {"skin.xml", {1000, 700}, true}};
    for (const Case& c : cases) {
        const QString out = folder.filePath(QStringLiteral("shot.png"));
        QStringList arguments{QString::fromLatin1(c.layout), out};
        if (c.demo) arguments << QStringLiteral("--demo");
        const Outcome run = Preview(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QImage image(out);
        ASSERT_EQ(image.size(), c.size) << c.layout;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.layout;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255) << c.layout;
    }
    // With --demo the bar is filled to 45.5 %.
    const QImage demo(folder.filePath(QStringLiteral("shot.png")));
    // The bar spans x 10 to 990, so its fill ends near 10 + 0.455 × 980 = 455; 440 is inside it
    // and 470 beyond.
    EXPECT_EQ(demo.pixelColor(440, 640), QColor(0x29, 0x29, 0xC3));
    EXPECT_EQ(demo.pixelColor(470, 637), QColor(0x99, 0x99, 0x99));
}

// Code 2 means a wrong command line, and 1 means that the arguments were well formed but the
// layout could not be loaded or the picture not written.
TEST(SkinPreview, RefusesWhatItCannotDo) {
    QTemporaryDir folder;
    EXPECT_EQ(Preview({}).exitCode, 2);
    EXPECT_EQ(Preview({QStringLiteral("skin.xml"), folder.filePath(QStringLiteral("a.png")), QStringLiteral("--x")}).exitCode, 2);
    EXPECT_EQ(Preview({QStringLiteral("missing.xml"), folder.filePath(QStringLiteral("a.png"))}).exitCode, 1);
    EXPECT_EQ(Preview({QStringLiteral("skin.xml"), folder.filePath(QStringLiteral("no/such/folder/a.png"))}).exitCode, 1);
}

}  // namespace

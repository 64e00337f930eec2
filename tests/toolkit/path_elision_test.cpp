// Paths shortened to a width: the beginning and the last name stay.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/qt/qt_text.h"

namespace quillon {
namespace {

// The part is read as UTF-8 on each round, so it must hold whole characters; the camera emoji's
// four bytes become two UTF-16 units.
QString Repeat(const char* part, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += QString::fromUtf8(part);
    return text;
}

TEST(PathElision, KeepsTheBeginningAndTheLastNameWithinTheWidth) {
    // The expected widths and the elision use the same metrics, so the results do not depend on
    // which font the machine supplies.
    const QFontMetrics metrics(QtFont(CPaintManagerUI::MakeFont(u"", 14, false, false, false)));
    const QString deep = QStringLiteral("/home/user/") + Repeat("recordings/", 20) + QStringLiteral("cam1.bhd");
    // The trailing separator marks a folder: its last name is "output/", separator included, and
    // that must survive.
    const QString folder = QStringLiteral("/srv/") + Repeat("nested/", 20) + QStringLiteral("output/");
    const QString windows = QStringLiteral("D:\\rec\\") + Repeat("2015\\", 20) + QStringLiteral("a.b.bhd");
    // Sixty surrogate pairs in one name make it likely that a cut by single units would fall
    // inside a pair.
    const QString emoji = QStringLiteral("/m/") + Repeat("\xF0\x9F\x93\xB9", 60) + QStringLiteral("/clip.bhd");
    const QString longName = QStringLiteral("/r/") + Repeat("camera-front-door-", 10) + QStringLiteral("night.bhd");
    const QString noFolder = Repeat("abcdefghij", 20);
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const struct Case {
        const char* name;
        QString text;
        int width;
        QString starts;
        QString ends;
    } cases[] = {
        {"a path that fits is left alone", QStringLiteral("/rec/cam1.bhd"), 1000, QStringLiteral("/rec/cam1.bhd"),
         QStringLiteral("/rec/cam1.bhd")},
        {"a deep file", deep, width(QStringLiteral("/home/user/recordings/…/cam1.bhd")), QStringLiteral("/home/user/"),
         QStringLiteral("…/cam1.bhd")},
        {"a folder keeps its own name", folder, 200, QStringLiteral("/srv/"), QStringLiteral("…/output/")},
        {"backslashes", windows, 200, QStringLiteral("D:\\"), QStringLiteral("…\\a.b.bhd")},
        {"a name too wide on its own keeps its ends", longName, 150, QStringLiteral("…/camera"), QStringLiteral("bhd")},
        {"no separator at all", noFolder, 150, QStringLiteral("abc"), QStringLiteral("hij")},
        {"pairs of surrogates stay whole", emoji, 150, QStringLiteral("/m/"), QStringLiteral("…/clip.bhd")},
    };
    for (const Case& c : cases) {
        const QString shown = ElidePath(c.text, metrics, c.width);
        EXPECT_LE(width(shown), c.width) << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.starts)) << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends)) << c.name << ": " << shown.toStdString();
        // A pair cut in half leaves a lone surrogate, which is not valid UTF-16.
        EXPECT_TRUE(QStringView(shown).isValidUtf16()) << c.name;
        // This holds in both directions: text that fits must come back unchanged, and text that is
        // too wide must come back changed. At width 1000 the short path returns as it is; at 150
        // the long name may not.
        EXPECT_EQ(shown == c.text, width(c.text) <= c.width) << c.name << ": shortened only when too wide";
    }
}

}  // namespace
}  // namespace quillon

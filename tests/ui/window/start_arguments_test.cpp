// The quillon program's command line: names of files, made whole paths as a
// drop gives them; anything like an option refused.
#include <gtest/gtest.h>

#include <QDir>

#include "ui/app/start_arguments.h"

namespace quillon {
namespace {

// Feeds ParseStartArguments a table of command lines and compares, for each, the files it returns
// and whether it reports an error. Native gives an expected path the platform's separators and
// UTF-16 text, so the table itself can use forward slashes. Relative names are expected under the
// folder the test runs in.
std::u16string Native(const QString& path) { return QDir::toNativeSeparators(path).toStdU16String(); }

TEST(StartArguments, FilesBecomeWholePathsAndOptionsAreRefused) {
    const QString here = QDir::currentPath();
    const struct Case {
        const char* name;
        QStringList arguments;
        std::vector<std::u16string> files;
        bool refused;
    } cases[] = {
        {"nothing", {}, {}, false},
        {"a whole path", {QStringLiteral("/rec/cam1.bhd")}, {Native(QStringLiteral("/rec/cam1.bhd"))}, false},
        {"a name in the current folder", {QStringLiteral("cam1.bhd")}, {Native(here + QStringLiteral("/cam1.bhd"))}, false},
        {"dots are resolved", {QStringLiteral("/rec/day/../cam2.BHD"), QStringLiteral("./x.bhd")},
         {Native(QStringLiteral("/rec/cam2.BHD")), Native(here + QStringLiteral("/x.bhd"))}, false},
        {"any other file is passed on, as a drop passes it", {QStringLiteral("/rec/notes.txt")},
         {Native(QStringLiteral("/rec/notes.txt"))}, false},
        {"an unknown option", {QStringLiteral("/rec/a.bhd"), QStringLiteral("--verbose")}, {}, true},
        {"help is no option of the window either", {QStringLiteral("--help")}, {}, true},
        {"a short option", {QStringLiteral("-o")}, {}, true},
        {"a lone dash", {QStringLiteral("-")}, {}, true},
    };
    for (const Case& c : cases) {
        const StartArguments parsed = ParseStartArguments(c.arguments);
        // A refused command line must give no files at all: /rec/a.bhd before --verbose is
        // expected to be absent too.
        EXPECT_EQ(parsed.files, c.files) << c.name;
        // Only the presence of an error is compared, not its wording.
        EXPECT_EQ(parsed.error.has_value(), c.refused) << c.name;
    }
}

}  // namespace
}  // namespace quillon

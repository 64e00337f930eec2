// app_icons OUTDIR NAME SIZE...: writes the application emblem as
// OUTDIR/SIZExSIZE/apps/NAME.png for each size, the layout of an icon theme.
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "tools/skin_images/skin_images.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // strtol stops at the first character that is no digit, so "48px" leaves end on 'p' and is
        // refused. An empty argument yields 0 and fails the lower bound; an overflowing one yields
        // LONG_MAX or LONG_MIN and fails the range.
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size: %s\n", argv[0], argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = outDir.filePath(folder + '/' + name + ".png");
        // The folder has to exist before save, which creates no directories. Icons written for
        // earlier sizes stay when a later one fails.
        if (!outDir.mkpath(folder) || !quillon::DrawIcon(static_cast<int>(size)).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}

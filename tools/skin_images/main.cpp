// skin_images OUTDIR: writes the skin's PNG images into OUTDIR.
#include <QDir>
#include <cstdio>

#include "tools/skin_images/skin_images.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    for (const quillon::SkinImage& image : quillon::DrawSkinImages()) {
        const QString path = outDir.filePath(image.member);
        // OUTDIR must already exist, because save creates no directories. The first failure ends
        // the run, and the images saved before it stay on disk.
        if (!image.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "tests/skin/skin_members.h"
#include "tools/skin_images/skin_images.h"

namespace quillon::test {
namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. A member that fails
// to load comes back as a null image, and the size checks in some callers stop there. ARGB32 is
// not premultiplied, so colour channels keep their values at partial alpha.
QImage LoadMember(const QString& name) {
    const QImage image = QImage::fromData(SkinMemberBytes(name), "PNG");
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Reads the header chunk, which must come first in a PNG.
struct PngHeader {
    quint32 width = 0, height = 0;
    // No stored byte can equal -1, so a header that could not be read fails the comparisons.
    int bitDepth = -1, colourType = -1, interlace = -1;
};

PngHeader ReadPngHeader(const QByteArray& png) {
    PngHeader header;
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the type is at
    // offset 12 and the data starts at 16. Width and height take 4 bytes each, then come bit depth
    // at 24, colour type at 25 and interlace at 28, which makes 29 bytes the least that can be
    // read.
    if (png.size() < 29 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR") return header;
    // Unsigned bytes keep values above 127 from turning negative.
    const auto* bytes = reinterpret_cast<const uchar*>(png.constData());
    header.width = qFromBigEndian<quint32>(bytes + 16);
    header.height = qFromBigEndian<quint32>(bytes + 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    header.interlace = bytes[28];
    return header;
}

// Colour type codes as the PNG format defines them.
constexpr int PNG_RGB = 2;
constexpr int PNG_RGBA = 6;

TEST(SkinImages, SizesAndPixelFormats) {
    struct Case {
        const char* member;
        quint32 width, height;
        int colourType;
    };
    const Case cases[] = {
        {"btn_close.png", 126, 24, PNG_RGBA},       {"btn_menu.png", 126, 24, PNG_RGBA},
        {"btn_min.png", 126, 24, PNG_RGBA},         {"icon.png", 48, 48, PNG_RGBA},
        {"list_header_bg.png", 68, 24, PNG_RGBA},   {"list_header_hot.png", 68, 24, PNG_RGBA},
        {"list_header_pushed.png", 68, 24, PNG_RGBA}, {"list_header_sep.png", 1, 24, PNG_RGBA},
        {"progress_fore.png", 150, 10, PNG_RGB},    {"ckeckbox.png", 41, 64, PNG_RGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The stored bytes are read because a QImage shows the format Qt decoded into, not the
        // header fields themselves.
        const PngHeader header = ReadPngHeader(SkinMemberBytes(c.member));
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, c.colourType);
        EXPECT_EQ(header.interlace, 0);
    }
}

// Title sprites: pushed, hot and normal cells, each a glyph in one colour on a
// transparent ground.
TEST(SkinImages, TitleButtonCellsStepFromGreyToWhite) {
    const QRgb cellColours[] = {0xFF8A8A8A, 0xFFD6D6D6, 0xFFFFFFFF};
    for (const char* member : {"btn_close.png", "btn_menu.png", "btn_min.png"}) {
        SCOPED_TRACE(member);
        const QImage sprite = LoadMember(member);
        ASSERT_EQ(sprite.size(), QSize(126, 24));
        for (int cell = 0; cell < 3; ++cell) {
            SCOPED_TRACE(cell);
            int opaque = 0;
            for (int y = 0; y < 24; ++y) {
                // Each cell is 42 pixels wide, so cell 0 covers x 0 to 41, cell 1 covers 42 to 83
                // and cell 2 covers 84 to 125.
                for (int x = cell * 42; x < cell * 42 + 42; ++x) {
                    const QRgb pixel = sprite.pixel(x, y);
                    // Antialiased edge pixels are only partly covered, so the exact colour is
                    // asked of fully opaque pixels alone.
                    if (qAlpha(pixel) != 255) continue;
                    ++opaque;
                    ASSERT_EQ(pixel, cellColours[cell]) << "at " << x << "," << y;
                }
            }
            // The loop above also passes for a cell with no opaque pixel, so a minimum count is
            // needed to notice a missing glyph.
            EXPECT_GE(opaque, 12) << "no glyph";
            // The glyph sits inside its cell, away from the edges.
            for (int y : {0, 23}) {
                // These are the four corner pixels of the cell.
                for (int x : {cell * 42, cell * 42 + 41}) EXPECT_EQ(qAlpha(sprite.pixel(x, y)), 0);
            }
        }
    }
}

TEST(SkinImages, GlyphsTellTheButtonsApart) {
    // Centre of the normal cell: the cross and the minimise bar cover it, the
    // menu mark has its gap there; above the bar only the menu mark is drawn.
    struct Case {
        const char* member;
        bool centre, top;
    };
    const Case cases[] = {{"btn_close.png", true, false}, {"btn_menu.png", true, true}, {"btn_min.png", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const QImage sprite = LoadMember(c.member);
        // The normal cell starts at x 84, so its centre is 84 + 21 = 105, and y 12 is half of the
        // 24 rows. The second sample lies six rows higher in the same column.
        EXPECT_EQ(qAlpha(sprite.pixel(105, 12)) == 255, c.centre);
        EXPECT_EQ(qAlpha(sprite.pixel(105, 6)) == 255, c.top);
    }
    EXPECT_EQ(LoadMember("btn_close.png").pixel(100, 7), 0xFFFFFFFFu);  // arm of the cross
    EXPECT_EQ(qAlpha(LoadMember("btn_min.png").pixel(100, 7)), 0);
}

TEST(SkinImages, ListHeaderRows) {
    struct Case {
        const char* member;
        int y;
        QRgb colour;
    };
    // By these rows the hot image differs from the plain one only in its red top line. The pushed
    // image has the red line too, but starts at row 1 with the darker tone that the others reach
    // at row 22.
    const Case cases[] = {
        {"list_header_bg.png", 0, 0xFFC6CFD8},     {"list_header_bg.png", 1, 0xFFFBFBFC},
        {"list_header_bg.png", 22, 0xFFE6E9ED},    {"list_header_bg.png", 23, 0xFFC6CFD8},
        {"list_header_hot.png", 0, 0xFFCC0000},    {"list_header_hot.png", 1, 0xFFFBFBFC},
        {"list_header_hot.png", 22, 0xFFE6E9ED},   {"list_header_hot.png", 23, 0xFFC6CFD8},
        {"list_header_pushed.png", 0, 0xFFCC0000}, {"list_header_pushed.png", 1, 0xFFE6E9ED},
        {"list_header_pushed.png", 23, 0xFFFCFCFD}, {"list_header_sep.png", 0, 0xFFC6CFD8},
        {"list_header_sep.png", 12, 0xFFC6CFD8},   {"list_header_sep.png", 23, 0xFFC6CFD8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " row " + std::to_string(c.y));
        const QImage image = LoadMember(c.member);
        // Reading a row beyond the image would give no usable colour, so the height is checked
        // first.
        ASSERT_GT(image.height(), c.y);
        // The whole row must have one colour, since a header image with any change along x would
        // not match a single table value.
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, c.y), c.colour) << "at x " << x;
    }
}

// Equal neighbouring rows are allowed; only a step in the wrong direction fails. By the colours in
// the row test, the grey value falls from 251 to 232 in the plain image and rises from 232 to 252
// in the pushed one. The plain range leaves out rows 0 and 23, which are border lines and would
// break the order.
TEST(SkinImages, ListHeaderGradientsRunOneWay) {
    struct Case {
        const char* member;
        int first, last;
        bool brighterDown;
    };
    const Case cases[] = {{"list_header_bg.png", 1, 22, false}, {"list_header_pushed.png", 1, 23, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const QImage image = LoadMember(c.member);
        // Row y is compared with y + 1, so the loop ends one before the last row.
        for (int y = c.first; y < c.last; ++y) {
            const int step = qGray(image.pixel(0, y + 1)) - qGray(image.pixel(0, y));
            EXPECT_TRUE(c.brighterDown ? step >= 0 : step <= 0) << "row " << y;
        }
    }
}

TEST(SkinImages, ProgressFillIsSolidBlue) {
    const QImage image = LoadMember("progress_fore.png");
    ASSERT_EQ(image.size(), QSize(150, 10));
    for (int y = 0; y < image.height(); ++y) {
        // The file stores no alpha, and the conversion on loading fills in 0xFF, hence the opaque
        // value expected here.
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), 0xFF2929C3u) << x << "," << y;
    }
}

TEST(SkinImages, EmblemAndCheckBoxKeyPixels) {
    struct Case {
        const char* member;
        int x, y;
        QRgb colour;
        const char* what;
    };
    // The check box samples at y 16 and at y 52 and 55 lie in the upper and lower half of the
    // 64-pixel image, which show the empty and the ticked box.
    const Case cases[] = {
        {"icon.png", 0, 0, 0x00000000, "transparent corner"},
        {"icon.png", 47, 47, 0x00000000, "transparent corner"},
        {"icon.png", 2, 24, 0xFFA61E00, "arrow shaft"},
        {"icon.png", 38, 24, 0xFFA61E00, "arrow head"},
        {"icon.png", 4, 20, 0xFFF7CEDF, "stem of B"},
        {"icon.png", 16, 24, 0xFFF7CEDF, "bar of H"},
        {"icon.png", 22, 20, 0xFFF7CEDF, "stem of D"},
        {"ckeckbox.png", 0, 0, 0x00000000, "transparent ground"},
        {"ckeckbox.png", 20, 16, 0xFFFFFFFF, "empty white box"},
        {"ckeckbox.png", 14, 55, 0xFF1E6FD9, "blue box"},
        {"ckeckbox.png", 19, 52, 0xFFFFFFFF, "tick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.what);
        const QImage image = LoadMember(c.member);
        const QRgb pixel = image.pixel(c.x, c.y);
        // A transparent pixel's colour carries no meaning.
        EXPECT_EQ(qAlpha(pixel) == 0 ? 0u : pixel, c.colour);
    }
}

// The installed icon sizes are the same drawing scaled; below 32 pixels it has no letters.
TEST(SkinImages, IconScalesToEverySize) {
    constexpr QRgb ARROW = 0xFFA61E00, LETTERS = 0xFFF7CEDF;
    struct Case {
        int size;
        // Places are given on the drawing and not in pixels, so one position can be tested at
        // several sizes.
        QPointF onGrid;  // where on the 48-unit drawing
        QRgb colour;
        const char* what;
    };
    const Case cases[] = {
        {16, {2, 24}, ARROW, "arrow shaft"},
        {16, {16, 24}, ARROW, "no letters: arrow where the bar of H would be"},
        {24, {5, 20}, ARROW, "no letters: arrow where the stem of B would be"},
        {96, {16, 24}, LETTERS, "bar of H"},
        {96, {47, 47}, 0x00000000, "transparent corner"},
        {256, {5, 24}, LETTERS, "stem of B"},
        {256, {38, 24}, ARROW, "arrow head"},
        {256, {0.5, 0.5}, 0x00000000, "transparent corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.what);
        const QImage icon = DrawIcon(c.size);
        ASSERT_EQ(icon.size(), QSize(c.size, c.size));
        // The place is scaled and then rounded to the nearest pixel: (16, 24) at size 96 becomes
        // (32, 48), and (2, 24) at size 16 becomes (1, 8).
        const QRgb pixel = icon.pixel((c.onGrid * c.size / ICON_GRID).toPoint());
        EXPECT_EQ(qAlpha(pixel) == 0 ? 0u : pixel, c.colour);
    }
}

// Opaque pixels must match exactly; antialiased edges may differ by a few
// levels between Qt builds.
void ExpectSameDrawing(const QImage& committed, const QImage& drawn) {
    constexpr int EDGE_TOLERANCE = 3;
    const QImage expected = drawn.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(committed.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = committed.pixel(x, y), b = expected.pixel(x, y);
            if (qAlpha(a) == 255 && qAlpha(b) == 255) {
                ASSERT_EQ(a, b) << "at " << x << "," << y;
                continue;
            }
            const int difference = std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                             std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            ASSERT_LE(difference, EDGE_TOLERANCE) << "at " << x << "," << y;
        }
    }
}

// The committed PNGs are the generator's output: a change to one without the
// other fails here.
TEST(SkinImages, CommittedImagesMatchTheGenerator) {
    const std::vector<SkinImage> drawn = DrawSkinImages();
    EXPECT_EQ(drawn.size(), 10u);
    for (const SkinImage& image : drawn) {
        SCOPED_TRACE(image.member.toStdString());
        EXPECT_EQ(QImage::fromData(SkinMemberBytes(image.member)).hasAlphaChannel(), image.image.hasAlphaChannel());
        ExpectSameDrawing(LoadMember(image.member), image.image);
    }
}

// The Windows programs' icon, committed beside the Windows packaging, holds the
// same emblem at each size Windows picks from, as icoutils unpacks it.
TEST(SkinImages, CommittedWindowsIconMatchesTheGenerator) {
    const QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    const std::string command = std::string(QUILLON_ICOTOOL) + " --extract --output='" +
                                unpacked.path().toStdString() + "' '" QUILLON_WINDOWS_ICON "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const QStringList pictures = QDir(unpacked.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    std::set<int> sizes;
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage picture = QImage(unpacked.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.width(), picture.height());
        sizes.insert(picture.width());
        ExpectSameDrawing(picture, DrawIcon(picture.width()));
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

}  // namespace
}  // namespace quillon::test

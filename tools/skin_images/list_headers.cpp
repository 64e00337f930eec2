// List header cells: border lines and a vertical gradient, computed row by row
// so every pixel is exact and testable.
#include "tools/skin_images/skin_images.h"

namespace quillon {
namespace {

constexpr int HEADER_WIDTH = 68;
constexpr int HEADER_HEIGHT = 24;
constexpr QRgb BORDER = 0xFFC6CFD8;
constexpr QRgb HOT_LINE = 0xFFCC0000;

QRgb Blend(QRgb from, QRgb to, int step, int steps) {
    auto channel = [&](int a, int b) { return (a * (steps - step) + b * step + steps / 2) / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// Rows first..last run from `from` to `to`; the other rows keep what the caller set.
void FillGradient(QImage& image, int first, int last, QRgb from, QRgb to) {
    for (int y = first; y <= last; ++y) {
        const QRgb colour = Blend(from, to, y - first, last - first);
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colour);
    }
}

void FillRow(QImage& image, int y, QRgb colour) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colour);
}

QImage Header(QRgb topLine) {
    QImage image(HEADER_WIDTH, HEADER_HEIGHT, QImage::Format_ARGB32);
    FillRow(image, 0, topLine);
    FillGradient(image, 1, HEADER_HEIGHT - 2, 0xFFFBFBFC, 0xFFE6E9ED);
    FillRow(image, HEADER_HEIGHT - 1, BORDER);
    return image;
}

QImage PushedHeader() {
    QImage image(HEADER_WIDTH, HEADER_HEIGHT, QImage::Format_ARGB32);
    FillRow(image, 0, HOT_LINE);
    FillGradient(image, 1, HEADER_HEIGHT - 1, 0xFFE6E9ED, 0xFFFCFCFD);
    return image;
}

QImage Separator() {
    QImage image(1, HEADER_HEIGHT, QImage::Format_ARGB32);
    image.fill(BORDER);
    return image;
}

}  // namespace

std::vector<SkinImage> DrawListHeaders() {
    return {
        {"list_header_bg.png", Header(BORDER)},
        {"list_header_hot.png", Header(HOT_LINE)},
        {"list_header_pushed.png", PushedHeader()},
        {"list_header_sep.png", Separator()},
    };
}

}  // namespace quillon

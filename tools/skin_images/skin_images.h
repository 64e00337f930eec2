#pragma once
// Draws the skin's PNG images. The copies committed in skin/ are this output;
// the skin tests compare the two so they cannot drift apart.
#include <QImage>
#include <QString>
#include <vector>

namespace quillon {

struct SkinImage {
    QString member;  // name inside the skin package
    QImage image;    // ARGB32 for images with transparency, RGB32 for opaque ones
};

std::vector<SkinImage> DrawSkinImages();

// Pieces of DrawSkinImages, one per kind of picture.
std::vector<SkinImage> DrawTitleButtons();
std::vector<SkinImage> DrawListHeaders();
// The application emblem, size x size pixels; the skin's icon.png is the ICON_GRID one.
constexpr int ICON_GRID = 48;
QImage DrawIcon(int size);
QImage DrawCheckBox();

}  // namespace quillon

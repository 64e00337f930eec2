/*
 * Gathers the images of the separate drawing functions, plus a plain progress fill made here, into
 * one list that pairs each with its file name.
 */
#include "tools/skin_images/skin_images.h"

namespace quillon {
namespace {

QImage ProgressFill() {
    QImage image(150, 10, QImage::Format_RGB32);
    image.fill(QColor(0x29, 0x29, 0xC3));
    return image;
}

}  // namespace

std::vector<SkinImage> DrawSkinImages() {
    std::vector<SkinImage> images = DrawTitleButtons();
    // Moving is fine here: the temporary vector lives until the loop ends.
    for (SkinImage& header : DrawListHeaders()) images.push_back(std::move(header));
    images.push_back({"icon.png", DrawIcon(ICON_GRID)});
    images.push_back({"ckeckbox.png", DrawCheckBox()});
    images.push_back({"progress_fore.png", ProgressFill()});
    return images;
}

}  // namespace quillon

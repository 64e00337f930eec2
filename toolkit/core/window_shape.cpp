/*
 * Works out a rounded rectangle as pixel rows with plain arithmetic. The rectangle is first cut by
 * one pixel at the right and bottom, then split into a top corner band, one full-width block and a
 * bottom corner band. Both bands use the same row formula, so top and bottom mirror each other.
 */
#include "toolkit/core/window_shape.h"

#include <algorithm>
#include <cmath>

namespace quillon {

std::vector<UiRect> RoundRectSpans(const WindowRegion& region) {
    const UiRect area{region.rect.left, region.rect.top, region.rect.right - 1, region.rect.bottom - 1};
    std::vector<UiRect> spans;
    if (area.IsEmpty()) return spans;
    // The corner size is a full ellipse width and height, so it is capped at the area's size and
    // halved into radii below. A zero or negative corner gives one plain rectangle.
    const double cx = std::clamp(region.corner.cx, 0, area.Width());
    const double cy = std::clamp(region.corner.cy, 0, area.Height());
    if (cx <= 0 || cy <= 0) {
        spans.push_back(area);
        return spans;
    }
    const double rx = cx / 2;
    const double ry = cy / 2;
    // Rows whose centre lies in the top or bottom corner band get shorter spans.
    const int band = static_cast<int>(std::ceil(ry - 0.5));
    auto rowSpan = [&](int y) {
        const double rowCentre = y + 0.5;
        const double fromTop = rowCentre - area.top;
        const double fromBottom = area.bottom - rowCentre;
        const double dy = ry - std::min(fromTop, fromBottom);
        if (dy <= 0) return UiRect{area.left, y, area.right, y + 1};
        // With area.left 0, area.right 20 and both radii 5, the first row has dy 4.5 and halfWidth
        // about 2.18, so it spans 3 to 17.
        const double halfWidth = rx * std::sqrt(std::max(0.0, 1 - (dy * dy) / (ry * ry)));
        const int left = static_cast<int>(std::ceil(area.left + rx - halfWidth - 0.5));
        const int right = static_cast<int>(std::floor(area.right - rx + halfWidth + 0.5));
        return UiRect{left, y, right, y + 1};
    };
    for (int y = area.top; y < area.top + band && y < area.bottom; ++y) spans.push_back(rowSpan(y));
    const int middleTop = area.top + band;
    const int middleBottom = area.bottom - band;
    if (middleBottom > middleTop) spans.push_back({area.left, middleTop, area.right, middleBottom});
    for (int y = std::max(middleBottom, area.top + band); y < area.bottom; ++y) spans.push_back(rowSpan(y));
    spans.erase(std::remove_if(spans.begin(), spans.end(), [](const UiRect& r) { return r.IsEmpty(); }), spans.end());
    return spans;
}

}  // namespace quillon

#pragma once
// The shape of a window with rounded corners, as pixel rows.
#include <vector>

#include "toolkit/ui_types.h"

namespace quillon {

// A rectangle with elliptic corners of cx by cy pixels. Like the system's
// round-rect regions it stops one pixel short of its right and bottom
// coordinates, which is why callers add one to the width and height.
struct WindowRegion {
    UiRect rect;
    UiSize corner;
};

// The region as horizontal spans: one per row of the corner bands, one for
// the rows between them. A pixel belongs to the shape when its centre lies
// inside the rounded rectangle.
std::vector<UiRect> RoundRectSpans(const WindowRegion& region);

}  // namespace quillon

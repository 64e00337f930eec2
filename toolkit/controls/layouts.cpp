/*
 * Places the visible children of a container one after another along one direction and sizes them
 * across the other. SetPos walks the children twice: the first pass adds up fixed sizes, padding
 * and gaps and counts the children without a size, the second shares out what remains and sets the
 * positions. Axis gives both directions one set of names, so the same passes serve rows and
 * columns.
 */
#include "toolkit/controls/layouts.h"

#include <algorithm>

namespace quillon {
namespace {

// One direction of a rectangle or size, so rows and columns share one algorithm.
struct Axis {
    bool vertical;
    std::int32_t Start(const UiRect& r) const { return vertical ? r.top : r.left; }
    std::int32_t End(const UiRect& r) const { return vertical ? r.bottom : r.right; }
    std::int32_t CrossStart(const UiRect& r) const { return vertical ? r.left : r.top; }
    std::int32_t CrossEnd(const UiRect& r) const { return vertical ? r.right : r.bottom; }
    std::int32_t Of(UiSize s) const { return vertical ? s.cy : s.cx; }
    std::int32_t CrossOf(UiSize s) const { return vertical ? s.cx : s.cy; }
    UiRect Make(std::int32_t start, std::int32_t end, std::int32_t crossStart, std::int32_t crossEnd) const {
        return vertical ? UiRect{crossStart, start, crossEnd, end} : UiRect{start, crossStart, end, crossEnd};
    }
};

// The lower limit wins when the two conflict: Clamp(50, 80, 40) gives 80.
std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(value, std::max(low, high)));
}

}  // namespace

void CLinearLayoutUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    const Axis axis{m_vertical};
    const UiRect inner = InnerRect();
    const UiSize available{inner.Width(), inner.Height()};

    std::int32_t fixedTotal = 0;
    int flexible = 0;
    int flowCount = 0;
    for (auto& item : m_items) {
        if (!item->IsVisible() || item->IsFloat()) continue;
        ++flowCount;
        const std::int32_t size = axis.Of(item->EstimateSize(available));
        // This test must stay the opposite of size <= 0 in the second pass, or the leftover pixels
        // would go to the wrong child or be lost.
        if (size > 0) {
            fixedTotal += Clamp(size, axis.Of(item->GetMinSize()), axis.Of(item->GetMaxSize()));
        } else {
            ++flexible;
        }
        fixedTotal += axis.Start(item->GetPadding()) + axis.End(item->GetPadding());
    }
    if (flowCount > 1) fixedTotal += m_childPadding * (flowCount - 1);

    // An inner length of 101 with 40 taken leaves 61: two sharers get 30 each and the last also
    // gets the odd pixel. When the fixed sizes overflow, the share is 0 rather than negative.
    const std::int32_t remaining = std::max(0, axis.End(inner) - axis.Start(inner) - fixedTotal);
    const std::int32_t share = flexible > 0 ? remaining / flexible : 0;
    std::int32_t leftover = flexible > 0 ? remaining - share * flexible : 0;

    std::int32_t cursor = axis.Start(inner);
    int flexibleSeen = 0;
    for (auto& item : m_items) {
        if (!item->IsVisible()) continue;
        // Floating children take no space and leave the cursor where it is.
        if (item->IsFloat()) {
            PlaceFloatingChild(*item);
            continue;
        }
        const UiRect& padding = item->GetPadding();
        const UiSize estimate = item->EstimateSize(available);
        std::int32_t size = axis.Of(estimate);
        if (size <= 0) {
            size = share;
            // The pixels that do not divide evenly go to the last sharer.
            if (++flexibleSeen == flexible) size += leftover, leftover = 0;
        }
        // Limits apply after the sharing, so a child may differ from its share; the cursor follows
        // the size really used.
        size = Clamp(size, axis.Of(item->GetMinSize()), axis.Of(item->GetMaxSize()));

        const std::int32_t crossStart = axis.CrossStart(inner) + axis.CrossStart(padding);
        std::int32_t cross = axis.CrossOf(estimate);
        // A child without a cross size fills the space left inside its padding.
        if (cross <= 0) cross = axis.CrossEnd(inner) - axis.CrossEnd(padding) - crossStart;
        cross = Clamp(cross, axis.CrossOf(item->GetMinSize()), axis.CrossOf(item->GetMaxSize()));

        const std::int32_t start = cursor + axis.Start(padding);
        item->SetPos(axis.Make(start, start + size, crossStart, crossStart + cross));
        cursor = start + size + axis.End(padding) + m_childPadding;
    }
}

}  // namespace quillon

#pragma once
// Plain values that windows, the paint manager and controls exchange. They
// carry no Qt types, so layout and hit-test code can be tested on its own.
#include <cstdint>
#include <string>

namespace quillon {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The toolkit's string: UTF-16, compared exactly with u"..." literals.
using CDuiString = std::u16string;

struct UiPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const UiPoint&, const UiPoint&) = default;
};

struct UiSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const UiSize&, const UiSize&) = default;
};

// Right and bottom are exclusive.
struct UiRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(UiPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool Intersects(const UiRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    UiRect Intersected(const UiRect& o) const;
    UiRect Deflated(const UiRect& margins) const {
        return {left + margins.left, top + margins.top, right - margins.right, bottom - margins.bottom};
    }
    UiRect Offset(std::int32_t dx, std::int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

inline UiRect UiRect::Intersected(const UiRect& o) const {
    const UiRect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                   bottom < o.bottom ? bottom : o.bottom};
    return r.IsEmpty() ? UiRect{} : r;
}

// What WM_GETMINMAXINFO's lParam points to.
struct MINMAXINFO {
    UiPoint ptReserved;
    UiPoint ptMaxSize;
    UiPoint ptMaxPosition;
    UiPoint ptMinTrackSize;
    UiPoint ptMaxTrackSize;
};

// Mouse positions travel in lParam as two signed 16-bit halves.
inline LPARAM MakePointParam(std::int32_t x, std::int32_t y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                               static_cast<std::uint16_t>(x));
}
inline UiPoint PointFromParam(LPARAM lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

}  // namespace quillon

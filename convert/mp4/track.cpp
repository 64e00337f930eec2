/*
 * Converts times between timescales and derives a track's shown duration and width for its
 * headers.
 */
#include "convert/mp4/track.h"

#include <algorithm>

namespace quillon::mp4 {

// Dividing first keeps the products small; the divisor must not be 0. For 100000 × 90000 / 48000
// the quotient 2 gives 180000 and the remainder 4000 gives 7500: 187500.
std::uint64_t ScaleDown(std::uint64_t value, std::uint32_t multiplier, std::uint32_t divisor) {
    return value / divisor * multiplier + value % divisor * multiplier / divisor;
}

std::uint64_t ScaleUp(std::uint64_t value, std::uint32_t multiplier, std::uint32_t divisor) {
    return ScaleDown(value, multiplier, divisor) + (value % divisor * multiplier % divisor != 0);
}

std::uint64_t Track::PresentedDuration() const {
    if (presentedLength != 0) return presentedLength;
    // From the first shown instant to the end of the last shown sample, which reordering may move.
    const std::int64_t shown = samples.CompositionEnd() - presentationStart;
    return ScaleUp(shown > 0 ? std::uint64_t(shown) : 0, MOVIE_TIMESCALE, timescale);
}

std::uint32_t Track::DisplayWidth() const {
    const std::uint64_t fixed = std::uint64_t(width) << 16;
    if (pixelAspectH == 0 || pixelAspectV == 0) return std::uint32_t(fixed);
    // A width of 1440 with 4:3 pixels is shown as 1920.
    const std::uint64_t shown = ScaleDown(fixed, pixelAspectH, pixelAspectV);
    return std::uint32_t(std::min<std::uint64_t>(shown, UINT32_MAX));
}

}  // namespace quillon::mp4

#include "convert/h264/presentation_timeline.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace quillon::h264 {

PresentationTimeline::PresentationTimeline(std::uint32_t frameDuration, std::uint32_t timescale,
                                           std::uint32_t ticksPerSecond)
    : frameDuration_(frameDuration), timescale_(timescale), ticksPerSecond_(ticksPerSecond) {}

// Each time is computed from the fields before it, so rounding never adds up.
std::int64_t PresentationTimeline::Ticks(std::uint64_t fields) const {
    if (timescale_ == 0) return 0;
    const unsigned __int128 ticks = (unsigned __int128)fields * frameDuration_ * ticksPerSecond_ / (2 * std::uint64_t(timescale_));
    return std::int64_t(std::min<unsigned __int128>(ticks, std::numeric_limits<std::int64_t>::max()));
}

SampleTiming PresentationTimeline::Add(unsigned fields, std::optional<std::int64_t> order, bool startsSequence) {
    const std::int64_t start = Ticks(fields_);
    fields_ += fields;
    // An order beyond 32 bits is taken as unknown.
    const bool known = order && *order >= std::numeric_limits<std::int32_t>::min() &&
                       *order <= std::numeric_limits<std::int32_t>::max();
    pictures_.push_back({known ? std::int32_t(*order) : 0, std::uint8_t(fields), known, startsSequence});
    return {start, Ticks(fields_) - start};
}

CompositionTimes PresentationTimeline::Composition() const {
    const std::size_t count = pictures_.size();
    // Presentation order: by order count within each coded sequence; a picture
    // of unknown order stays between its neighbours in decoding order.
    std::vector<std::uint32_t> shown(count);
    std::iota(shown.begin(), shown.end(), 0u);
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        if (pictures_[begin].known)
            while (end < count && pictures_[end].known && !pictures_[end].startsSequence) ++end;
        std::stable_sort(shown.begin() + std::ptrdiff_t(begin), shown.begin() + std::ptrdiff_t(end),
                         [&](std::uint32_t a, std::uint32_t b) { return pictures_[a].order < pictures_[b].order; });
        begin = end;
    }

    std::vector<std::uint64_t> presentationFields(count);
    std::uint64_t fields = 0;
    for (std::uint32_t index : shown) {
        presentationFields[index] = fields;
        fields += pictures_[index].fields;
    }
    std::vector<std::int64_t> difference(count);  // presentation minus decoding time
    std::int64_t earliest = 0;
    bool reordered = false;
    fields = 0;
    for (std::size_t i = 0; i < count; ++i) {
        difference[i] = Ticks(presentationFields[i]) - Ticks(fields);
        fields += pictures_[i].fields;
        earliest = std::min(earliest, difference[i]);
        reordered |= difference[i] != 0;
    }
    CompositionTimes times;
    if (!reordered) return times;
    // Every offset is shifted by the same amount so that none is negative.
    // Offsets beyond 31 bits (hours of reordering) keep decoding order.
    constexpr std::int64_t LARGEST = std::numeric_limits<std::int32_t>::max();
    if (-earliest > LARGEST) return times;
    times.presentationStart = std::uint32_t(-earliest);
    times.offsets.reserve(count);
    for (std::int64_t d : difference) {
        if (d - earliest > LARGEST) return {};
        times.offsets.push_back(std::int32_t(d - earliest));
    }
    return times;
}

}  // namespace quillon::h264

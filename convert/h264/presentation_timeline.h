#pragma once
// Decoding and presentation times of the samples of a video track. Samples
// arrive in decoding order; a picture is shown in order of its picture order
// count among the pictures of its coded sequence. Times are kept in fields
// (half frames) and turned into track ticks by the frame's duration.
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon::h264 {

struct SampleTiming {
    std::int64_t start = 0;  // decoding time, in ticks
    std::int64_t duration = 0;
};

struct CompositionTimes {
    // One per sample, presentation minus decoding time, never negative; empty
    // when every picture is shown in decoding order.
    std::vector<std::int32_t> offsets;
    // The composition time of the first picture shown, where presentation starts.
    std::uint32_t presentationStart = 0;
};

class PresentationTimeline {
public:
    // A frame lasts `frameDuration` / `timescale` seconds; ticks are 1/`ticksPerSecond` s.
    PresentationTimeline(std::uint32_t frameDuration, std::uint32_t timescale, std::uint32_t ticksPerSecond);

    // `fields` is 2 for a frame, 1 for a field alone. `order` is nothing when
    // the picture's order is not known: it is then shown where it is decoded.
    SampleTiming Add(unsigned fields, std::optional<std::int64_t> order, bool startsSequence);

    CompositionTimes Composition() const;
    // The end of the last sample, in ticks.
    std::int64_t End() const { return Ticks(fields_); }
    // How long `fields` fields last, in ticks.
    std::int64_t Ticks(std::uint64_t fields) const;

private:

    struct Picture {
        std::int32_t order;
        std::uint8_t fields;
        bool known;           // of its order
        bool startsSequence;  // no earlier picture is shown after it
    };
    std::uint32_t frameDuration_;
    std::uint32_t timescale_;
    std::uint32_t ticksPerSecond_;
    std::uint64_t fields_ = 0;
    std::vector<Picture> pictures_;
};

}  // namespace quillon::h264

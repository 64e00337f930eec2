/*
 * Adds pictures in decoding order to a PresentationTimeline and checks two results: the start and
 * duration that each Add returns, and the offsets that Composition gives once all pictures are in.
 * Decoding times follow from the field counts alone, while the offsets depend on the order counts
 * and on where sequences start. The later tests cover rounding over many pictures and offsets too
 * large to store.
 */
#include "convert/h264/presentation_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon::h264 {
namespace {

struct Pic {
    std::optional<std::int64_t> order;
    bool startsSequence = false;
    unsigned fields = 2;
};

struct Case {
    const char* name;
    std::vector<Pic> pictures;
    std::vector<std::int64_t> starts;  // decoding times
    // A picture is shown at its start plus its offset: in BFrames, orders 0, 6, 2, 4 are shown at
    // 3600, 14400, 7200 and 10800. Empty when pictures stay in decoding order.
    std::vector<std::int32_t> offsets;
    // When the first picture is shown; the delay keeps the offsets from going below zero.
    std::uint32_t presentationStart;
};

// A frame lasts 3600 ticks.
const Case CASES[] = {
    {"InDecodingOrder", {{0, true}, {2}, {4}, {6}}, {0, 3600, 7200, 10800}, {}, 0},
    {"BFrames", {{0, true}, {6}, {2}, {4}}, {0, 3600, 7200, 10800}, {3600, 10800, 0, 0}, 3600},
    {"BPyramid", {{0, true}, {8}, {4}, {2}, {6}}, {0, 3600, 7200, 10800, 14400}, {7200, 18000, 7200, 0, 3600}, 7200},
    {"EachSequenceShownInTurn", {{0, true}, {4}, {2}, {0, true}, {4}, {2}},
     {0, 3600, 7200, 10800, 14400, 18000}, {3600, 7200, 0, 3600, 7200, 0}, 3600},
    {"OrderCountsRestartWithoutIdr", {{10, true}, {30}, {20}, {0, true}, {-4}},
     {0, 3600, 7200, 10800, 14400}, {3600, 7200, 0, 7200, 0}, 3600},
    {"UnknownOrderStaysWhereDecoded", {{0, true}, {8}, {std::nullopt}, {4}}, {0, 3600, 7200, 10800}, {}, 0},
    {"OrderBeyond32BitsIsUnknown", {{0, true}, {std::int64_t(1) << 40}, {4}}, {0, 3600, 7200}, {}, 0},
    {"FieldsAloneLastHalfAFrame", {{0, true, 1}, {1, false, 1}, {4}, {8, false, 1}, {6, false, 1}},
     {0, 1800, 3600, 7200, 9000}, {1800, 1800, 1800, 3600, 0}, 1800},
};

TEST(PresentationTimeline, TimesPicturesInTheirOrder) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // 40/1000 of a second at 90000 ticks a second is 3600 ticks a frame, or 1800 a field.
        PresentationTimeline timeline(40, 1000, 90000);
        std::vector<std::int64_t> starts;
        std::int64_t end = 0;
        for (const Pic& pic : c.pictures) {
            const SampleTiming timing = timeline.Add(pic.fields, pic.order, pic.startsSequence);
            EXPECT_EQ(timing.start, end);
            EXPECT_EQ(timing.duration, pic.fields * 1800);
            starts.push_back(timing.start);
            end = timing.start + timing.duration;
        }
        EXPECT_EQ(starts, c.starts);
        const CompositionTimes composition = timeline.Composition();
        EXPECT_EQ(composition.offsets, c.offsets);
        EXPECT_EQ(composition.presentationStart, c.presentationStart);
    }
}

// 90000 / 7 ticks a frame: each time is rounded on its own, never summed.
TEST(PresentationTimeline, RoundingNeverAddsUp) {
    PresentationTimeline timeline(1, 7, 90000);
    std::int64_t end = 0;
    for (std::int64_t frame = 0; frame < 700; ++frame) {
        // Every third picture is a single field, so later pictures also start halfway through a
        // frame.
        const unsigned fields = frame % 3 == 0 ? 1 : 2;
        const SampleTiming timing = timeline.Add(fields, frame, false);
        EXPECT_EQ(timing.start, end);
        // A frame is 12857.14 ticks and a field 6428.57. A duration is the difference between two
        // rounded times, so it may be either neighbouring whole number.
        EXPECT_GE(timing.duration, fields == 1 ? 6428 : 12857);
        EXPECT_LE(timing.duration, fields == 1 ? 6429 : 12858);
        end = timing.start + timing.duration;
    }
    // That makes 1166 fields of 90000 / 14 ticks, rounded down once to 7495714.
    EXPECT_EQ(end, 1166 * 90000 / 14);  // 234 fields alone and 466 frames
}

// Offsets that do not fit 31 bits leave pictures in decoding order.
TEST(PresentationTimeline, OffsetsBeyond32BitsKeepDecodingOrder) {
    PresentationTimeline timeline(1000, 1, 90000);  // 1000 s frames
    // The orders fall from 30 to 1, so the first picture decoded is shown last. It would need an
    // offset of 58 frames of 90000000 ticks, 5220000000 in all.
    for (std::int64_t order = 30; order > 0; --order) timeline.Add(2, order, order == 30);
    EXPECT_TRUE(timeline.Composition().offsets.empty());
}

}  // namespace
}  // namespace quillon::h264

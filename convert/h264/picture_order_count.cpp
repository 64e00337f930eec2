/*
 * Works out each picture's place in output order from its slice header, by the method that the SPS
 * selects. Next derives a count for both fields, returns the one that applies, and keeps the
 * values that the following picture is measured against. It must therefore be called once per
 * picture, in decoding order. Where a checked sum or product overflows, it returns nothing and
 * leaves the stored frame number and offset alone.
 */
#include "convert/h264/picture_order_count.h"

#include <algorithm>

namespace quillon::h264 {
namespace {

struct FieldCounts {
    std::int64_t top = 0;
    std::int64_t bottom = 0;
};

// Leaves room for the few 32-bit offsets added to an expected count.
constexpr std::int64_t MAX_EXPECTED = std::int64_t(1) << 60;

// True when the sum fits.
bool Add(std::int64_t a, std::int64_t b, std::int64_t& sum) { return !__builtin_add_overflow(a, b, &sum); }

}  // namespace

// A frame number lower than the last has wrapped. With 4 bits, going from 15 to 0 adds 16 to the
// offset; an equal number, as in a second field, adds nothing.
std::optional<std::int64_t> PictureOrderCounter::FrameNumOffset(const SliceHeader& slice) const {
    if (slice.idr) return 0;
    if (prevFrameNum_ <= slice.frameNum) return prevFrameNumOffset_;
    std::int64_t offset;
    if (!Add(prevFrameNumOffset_, std::int64_t(1) << slice.sps->log2MaxFrameNum, offset)) return std::nullopt;
    return offset;
}

std::optional<std::int64_t> PictureOrderCounter::Next(const SliceHeader& slice) {
    const SequenceParameterSet& sps = *slice.sps;
    const bool frame = !slice.fieldPic;
    const bool reference = slice.nalRefIdc != 0;
    FieldCounts counts;
    std::int64_t msb = 0;
    const std::optional<std::int64_t> frameNumOffset = FrameNumOffset(slice);
    if (!frameNumOffset) return std::nullopt;

    if (sps.picOrderCntType == 0) {
        if (slice.idr) prevPicOrderCntMsb_ = prevPicOrderCntLsb_ = 0;
        const std::int64_t maxLsb = std::int64_t(1) << sps.log2MaxPicOrderCntLsb;
        const std::int64_t lsb = slice.picOrderCntLsb;
        msb = prevPicOrderCntMsb_;
        // Only the low bits are sent, so a jump of half the range or more means a wrap. With
        // `maxLsb` 16 and a high part of 0, 14 then 2 gives 16 + 2 = 18, while 2 then 14 steps
        // back to -16 + 14 = -2.
        if (lsb < prevPicOrderCntLsb_ && prevPicOrderCntLsb_ - lsb >= maxLsb / 2) msb += maxLsb;
        else if (lsb > prevPicOrderCntLsb_ && lsb - prevPicOrderCntLsb_ > maxLsb / 2) msb -= maxLsb;
        counts.top = counts.bottom = msb + lsb;
        if (frame) counts.bottom = counts.top + slice.deltaPicOrderCntBottom;
    } else {
        std::int64_t expected = 0;
        if (sps.picOrderCntType == 1) {
            const std::uint32_t cycle = sps.numRefFramesInPicOrderCntCycle;
            // An empty cycle leaves this at 0, which also keeps the divisions by `cycle` below
            // from being reached.
            std::int64_t absFrameNum = cycle != 0 ? *frameNumOffset + slice.frameNum : 0;
            // A non-reference picture is counted from the reference place before it, then moved by
            // `offsetForNonRefPic`.
            if (!reference && absFrameNum > 0) --absFrameNum;
            if (absFrameNum > 0) {
                std::int64_t deltaPerCycle = 0, inCycle = 0;
                // Whole cycles passed, and the place within the current one. For number 5 and
                // offsets 2 and 4, that is 2 cycles and position 0, so 2 * 6 + 2 = 14 is expected.
                const std::int64_t cycles = (absFrameNum - 1) / cycle, position = (absFrameNum - 1) % cycle;
                for (std::uint32_t i = 0; i < cycle; ++i) {
                    deltaPerCycle += sps.offsetForRefFrame[i];
                    if (i <= position) inCycle += sps.offsetForRefFrame[i];
                }
                if (__builtin_mul_overflow(cycles, deltaPerCycle, &expected) || !Add(expected, inCycle, expected) ||
                    expected > MAX_EXPECTED || expected < -MAX_EXPECTED)
                    return std::nullopt;
            }
            if (!reference) expected += sps.offsetForNonRefPic;
            counts.top = expected + slice.deltaPicOrderCnt[0];
            // A single field sends only the first delta, so a bottom field uses that one; a frame
            // adds its second delta on top of the first.
            counts.bottom = (frame ? counts.top : expected) + sps.offsetForTopToBottomField +
                            (frame ? slice.deltaPicOrderCnt[1] : slice.deltaPicOrderCnt[0]);
        } else if (!slice.idr) {
            // Output follows decoding order here: offset 16 and frame number 3 give 38, or 37 for
            // a non-reference picture. An IDR picture keeps 0.
            if (!Add(*frameNumOffset, slice.frameNum, expected) || !Add(expected, expected, expected)) return std::nullopt;
            counts.top = counts.bottom = reference ? expected : expected - 1;
        }
    }

    std::int64_t order = frame ? std::min(counts.top, counts.bottom) : slice.bottomField ? counts.bottom : counts.top;
    if (slice.memoryManagementReset) {
        // The picture's fields are counted again from the smaller of them.
        counts.top -= order;
        counts.bottom -= order;
        order = 0;
    }
    // Type 0 measures the next picture against the last reference picture, so other pictures leave
    // these two alone.
    if (reference) {
        prevPicOrderCntMsb_ = slice.memoryManagementReset ? 0 : msb;
        // After a reset the rebased top count takes over: a frame with top 10 and bottom 8 has
        // order 8, so 2 is kept.
        prevPicOrderCntLsb_ = slice.memoryManagementReset ? (slice.fieldPic && slice.bottomField ? 0 : counts.top)
                                                          : std::int64_t(slice.picOrderCntLsb);
    }
    // Unlike the pair above, these follow non-reference pictures too, because a wrap of the frame
    // number is judged against the picture just before.
    prevFrameNumOffset_ = slice.memoryManagementReset ? 0 : *frameNumOffset;
    prevFrameNum_ = slice.memoryManagementReset ? 0 : slice.frameNum;
    return order;
}

}  // namespace quillon::h264

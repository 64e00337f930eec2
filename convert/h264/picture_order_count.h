#pragma once
// The picture order count of each picture, in decoding order, for the three
// ways a stream can code it. It restarts at IDR pictures and after memory
// management operation 5.
#include <cstdint>
#include <optional>

#include "convert/h264/slice_header.h"

namespace quillon::h264 {

class PictureOrderCounter {
public:
    // The order count of the picture that `firstSlice` opens: of a frame, the
    // smaller of its two fields'. A picture with operation 5 counts 0, as the
    // first of the pictures after it. Nothing when the count leaves 64 bits.
    std::optional<std::int64_t> Next(const SliceHeader& firstSlice);

private:
    std::optional<std::int64_t> FrameNumOffset(const SliceHeader& slice) const;

    // From the previous reference picture (type 0).
    std::int64_t prevPicOrderCntMsb_ = 0;
    std::int64_t prevPicOrderCntLsb_ = 0;
    // From the previous picture (types 1 and 2).
    std::int64_t prevFrameNumOffset_ = 0;
    std::uint32_t prevFrameNum_ = 0;
};

}  // namespace quillon::h264

#pragma once
// When a slice opens a new picture, and when two fields make one frame.
#include "convert/h264/slice_header.h"

namespace quillon::h264 {

// Whether `next` is the first slice of a picture other than the one that
// `previous` (the last primary slice) belongs to.
bool OpensNewPicture(const SliceHeader& previous, const SliceHeader& next);

// Whether the field that `second` opens completes the field that `first`
// opened: opposite parity, one frame_num (0 after a memory reset in the
// first), both reference or both not, and the second neither IDR nor a memory reset.
bool CompletesFieldPair(const SliceHeader& first, const SliceHeader& second);

}  // namespace quillon::h264

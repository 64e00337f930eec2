#pragma once
// What the SEI messages of a NAL unit say about where decoding can start.
#include <cstddef>
#include <cstdint>

namespace quillon::h264 {

// Whether the SEI NAL unit `nal` (header byte first, whole) holds a recovery
// point: the picture it precedes begins a point from which decoding can
// start, as an IDR picture does. Messages after one that cannot be read are
// not looked at.
bool HoldsRecoveryPoint(const std::uint8_t* nal, std::size_t size);

}  // namespace quillon::h264

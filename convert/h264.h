#pragma once
// What the conversion needs to know about H.264 in its length-prefixed form.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

inline constexpr std::size_t NAL_LENGTH_SIZE = 4;

enum NalUnitType : std::uint8_t {
    NAL_SLICE = 1,
    NAL_SLICE_PARTITION_A = 2,
    NAL_IDR_SLICE = 5,
    NAL_SEI = 6,
    NAL_SPS = 7,
    NAL_PPS = 8,
    NAL_ACCESS_UNIT_DELIMITER = 9,
};

inline std::uint8_t NalType(std::uint8_t header) { return header & 0x1F; }

inline bool IsSliceNal(std::uint8_t type) {
    return type == NAL_SLICE || type == NAL_SLICE_PARTITION_A || type == NAL_IDR_SLICE;
}

// Whether the 4-byte-length-prefixed NAL units of a video payload fill it
// exactly. A NAL unit of length 0 (what zeroed bytes read as) does not count.
bool NalLengthsFill(const std::uint8_t* payload, std::size_t size);

// A decoder configuration record as recorders store it, of one SPS and one
// PPS; false when either is too short or too long (255 bytes at most) for it.
bool BuildStoredAvcRecord(const std::vector<std::uint8_t>& sps, const std::vector<std::uint8_t>& pps,
                          std::vector<std::uint8_t>& record);

}  // namespace quillon

/*
 * Checks length-prefixed NAL units by walking from prefix to prefix, and packs one SPS and one PPS
 * into a configuration record.
 */
#include "convert/h264.h"

#include "convert/byte_order.h"

namespace quillon {

bool NalLengthsFill(const std::uint8_t* payload, std::size_t size) {
    std::size_t position = 0;
    while (position < size) {
        if (size - position < NAL_LENGTH_SIZE) return false;
        const std::size_t length = ReadBe32(payload + position);
        // Subtracting from what is left, rather than adding to position, cannot overflow.
        if (length == 0 || length > size - position - NAL_LENGTH_SIZE) return false;
        position += NAL_LENGTH_SIZE + length;
    }
    return true;
}

bool BuildStoredAvcRecord(const std::vector<std::uint8_t>& sps, const std::vector<std::uint8_t>& pps,
                          std::vector<std::uint8_t>& record) {
    // Bytes 1 to 3 of the SPS are copied below, and each length's high byte is written as 0.
    if (sps.size() < 4 || sps.size() > 255 || pps.empty() || pps.size() > 255) return false;
    record.assign({1, sps[1], sps[2], sps[3], 0xFC | (NAL_LENGTH_SIZE - 1), 0xE0 | 1, 0, std::uint8_t(sps.size())});
    record.insert(record.end(), sps.begin(), sps.end());
    record.insert(record.end(), {1, 0, std::uint8_t(pps.size())});
    record.insert(record.end(), pps.begin(), pps.end());
    return true;
}

}  // namespace quillon

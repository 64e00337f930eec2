#include "convert/h264.h"

#include "convert/byte_order.h"

namespace quillon {
namespace {

// One SPS and one PPS (each shorter than 256 bytes), with 4-byte lengths.
void PutRecord(const std::uint8_t* sps, std::size_t spsLength, const std::uint8_t* pps, std::size_t ppsLength,
               std::vector<std::uint8_t>& out) {
    out.assign({1, sps[1], sps[2], sps[3], 0xFC | (NAL_LENGTH_SIZE - 1), 0xE0 | 1, 0, std::uint8_t(spsLength)});
    out.insert(out.end(), sps, sps + spsLength);
    out.insert(out.end(), {1, 0, std::uint8_t(ppsLength)});
    out.insert(out.end(), pps, pps + ppsLength);
}

}  // namespace

bool NalLengthsFill(const std::uint8_t* payload, std::size_t size) {
    std::size_t position = 0;
    while (position < size) {
        if (size - position < NAL_LENGTH_SIZE) return false;
        const std::size_t length = ReadBe32(payload + position);
        if (length == 0 || length > size - position - NAL_LENGTH_SIZE) return false;
        position += NAL_LENGTH_SIZE + length;
    }
    return true;
}

bool BuildAvcDecoderConfig(const std::uint8_t* record, std::size_t length, std::vector<std::uint8_t>& avcC) {
    if (length < 8) return false;
    const std::size_t spsLength = record[7];
    if (spsLength < 4 || length < 11 + spsLength) return false;  // profile, compatibility and level follow the header
    const std::uint8_t* sps = record + 8;
    const std::size_t ppsLength = record[10 + spsLength];
    if (ppsLength < 1 || length < 11 + spsLength + ppsLength) return false;
    const std::uint8_t* pps = record + 11 + spsLength;

    PutRecord(sps, spsLength, pps, ppsLength, avcC);
    return true;
}

bool BuildStoredAvcRecord(const std::vector<std::uint8_t>& sps, const std::vector<std::uint8_t>& pps,
                          std::vector<std::uint8_t>& record) {
    if (sps.size() < 4 || sps.size() > 255 || pps.empty() || pps.size() > 255) return false;
    PutRecord(sps.data(), sps.size(), pps.data(), pps.size(), record);
    return true;
}

}  // namespace quillon

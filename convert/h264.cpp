#include "convert/h264.h"

namespace quillon {

bool BuildAvcDecoderConfig(const std::uint8_t* record, std::size_t length, std::vector<std::uint8_t>& avcC) {
    if (length < 8) return false;
    const std::size_t spsLength = record[7];
    if (spsLength < 4 || length < 11 + spsLength) return false;  // profile, compatibility and level follow the header
    const std::uint8_t* sps = record + 8;
    const std::size_t ppsLength = record[10 + spsLength];
    if (ppsLength < 1 || length < 11 + spsLength + ppsLength) return false;
    const std::uint8_t* pps = record + 11 + spsLength;

    avcC.assign({1, sps[1], sps[2], sps[3], 0xFC | (NAL_LENGTH_SIZE - 1), 0xE0 | 1, 0, std::uint8_t(spsLength)});
    avcC.insert(avcC.end(), sps, sps + spsLength);
    avcC.insert(avcC.end(), {1, 0, std::uint8_t(ppsLength)});
    avcC.insert(avcC.end(), pps, pps + ppsLength);
    return true;
}

}  // namespace quillon

#include "convert/h264/sei.h"

#include "convert/h264/bit_reader.h"

namespace quillon::h264 {
namespace {

constexpr std::uint32_t RECOVERY_POINT = 6;

// payloadType and payloadSize: a run of 0xFF bytes, each adding 255, then the last byte.
std::uint32_t ReadSeiValue(BitReader& bits) {
    std::uint32_t value = 0;
    for (std::uint32_t byte = bits.Bits(8); bits.Ok(); byte = bits.Bits(8)) {
        value += byte;
        if (byte != 0xFF) break;
        if (value > (1u << 24)) bits.Fail();  // larger than any NAL unit here
    }
    return value;
}

}  // namespace

bool HoldsRecoveryPoint(const std::uint8_t* nal, std::size_t size) {
    if (size < 2) return false;
    BitReader bits(nal + 1, size - 1);
    while (bits.Ok() && !bits.AtTrailingBits()) {
        const std::uint32_t type = ReadSeiValue(bits);
        const std::uint32_t length = ReadSeiValue(bits);
        if (!bits.Ok()) return false;
        if (type == RECOVERY_POINT) {
            bits.UnsignedExpGolomb();  // recovery_frame_cnt: present and readable
            return bits.Ok();
        }
        for (std::uint32_t i = 0; i < length && bits.Ok(); ++i) bits.Bits(8);
    }
    return false;
}

}  // namespace quillon::h264

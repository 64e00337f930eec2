/*
 * Every read goes through Bit(), which drops emulation prevention bytes and turns failure into a
 * lasting state. After a failure reads yield 0, so callers can parse on and test Ok() once.
 */
#include "convert/h264/bit_reader.h"

namespace quillon::h264 {

int BitReader::Bit() {
    if (failed_) return 0;
    if (bit_ == 0) {
        // 0x000003 hides a byte that the payload does not hold.
        if (zeros_ >= 2 && byte_ < size_ && data_[byte_] == 3) {
            ++byte_;
            // Restarting the count lets 00 00 03 00 00 03 lose both of its 03 bytes.
            zeros_ = 0;
        }
        if (byte_ >= size_) {
            failed_ = exhausted_ = true;
            return 0;
        }
    }
    const int value = (data_[byte_] >> (7 - bit_)) & 1;
    if (++bit_ == 8) {
        zeros_ = data_[byte_] == 0 ? zeros_ + 1 : 0;
        bit_ = 0;
        ++byte_;
    }
    return value;
}

std::uint32_t BitReader::Bits(unsigned count) {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i) value = (value << 1) | std::uint32_t(Bit());
    return value;
}

std::uint32_t BitReader::UnsignedExpGolomb() {
    unsigned leadingZeros = 0;
    while (Bit() == 0) {
        // Testing failed_ ends the loop at the end of the data, where Bit() returns 0 forever.
        if (failed_ || ++leadingZeros > 31) {
            failed_ = true;
            return 0;
        }
    }
    // 2^n - 1 + n bits; n <= 31 keeps it within 32 bits.
    const std::uint32_t value = (std::uint32_t(1) << leadingZeros) - 1 + Bits(leadingZeros);
    return failed_ ? 0 : value;
}

std::uint32_t BitReader::UnsignedExpGolomb(std::uint32_t max) {
    const std::uint32_t value = UnsignedExpGolomb();
    if (value > max) failed_ = true;
    return failed_ ? 0 : value;
}

std::int32_t BitReader::SignedExpGolomb() {
    const std::uint32_t code = UnsignedExpGolomb();
    // 1, 2, 3, 4 ... map to 1, -1, 2, -2 ...; the largest code gives -(2^31 - 1).
    const auto magnitude = std::int32_t((code >> 1) + (code & 1));
    return (code & 1) ? magnitude : -magnitude;
}

}  // namespace quillon::h264

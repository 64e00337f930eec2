/*
 * Gathers payload bits in bits_ and packs them into a NAL unit in Finish. Signed codes are mapped
 * to unsigned ones, and these go out through Bits; each write returns the writer, so calls chain.
 */
#include "tests/convert/h264/nal_writer.h"

namespace quillon::testing {

NalWriter& NalWriter::Bits(std::uint64_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) bits_.push_back((value >> i) & 1);
    return *this;
}

NalWriter& NalWriter::Ue(std::uint32_t value) {
    // Widened first, so that adding 1 cannot wrap. Value 3 gives code 4 (100), length 2 and the
    // bits 00100.
    const std::uint64_t code = std::uint64_t(value) + 1;
    unsigned length = 0;
    while ((code >> length) > 1) ++length;
    Bits(0, length);
    return Bits(code, length + 1);
}

NalWriter& NalWriter::Se(std::int32_t value) {
    const std::int64_t v = value;
    // Maps 1, -1, 2, -2 to 1, 2, 3, 4.
    return Ue(std::uint32_t(v > 0 ? 2 * v - 1 : -2 * v));
}

std::vector<std::uint8_t> NalWriter::Finish() const {
    std::vector<bool> bits = bits_;
    bits.push_back(true);
    while (bits.size() % 8 != 0) bits.push_back(false);
    std::vector<std::uint8_t> nal{header_};
    unsigned zeros = 0;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t byte = 0;
        for (std::size_t j = 0; j < 8; ++j) byte = std::uint8_t((byte << 1) | bits[i + j]);
        // 00 00 01 becomes 00 00 03 01, so the payload cannot imitate a start code.
        if (zeros >= 2 && byte <= 3) {
            nal.push_back(3);
            zeros = 0;
        }
        nal.push_back(byte);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return nal;
}

}  // namespace quillon::testing

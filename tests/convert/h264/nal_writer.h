#pragma once
// Writes H.264 NAL units bit by bit, with Exp-Golomb codes, trailing bits and
// emulation prevention, to build headers that no encoder here produces.
#include <cstdint>
#include <vector>

namespace quillon::testing {

class NalWriter {
public:
    explicit NalWriter(std::uint8_t header) : header_(header) {}

    NalWriter& Bits(std::uint64_t value, unsigned count);
    NalWriter& Flag(bool value) { return Bits(value ? 1 : 0, 1); }
    NalWriter& Ue(std::uint32_t value);
    NalWriter& Se(std::int32_t value);

    // The NAL unit, header byte first, with the stop bit and 0x03 bytes inserted.
    std::vector<std::uint8_t> Finish() const;

private:
    std::uint8_t header_;
    std::vector<bool> bits_;
};

}  // namespace quillon::testing

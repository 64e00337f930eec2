#pragma once
// Reads the bits of a NAL unit's payload (its RBSP): emulation prevention
// bytes are skipped as they are met, and reading past the end never goes out
// of bounds but marks the reader failed, so a caller checks once at the end.
#include <cstddef>
#include <cstdint>

namespace quillon::h264 {

class BitReader {
public:
    // `data` is the NAL unit after its header byte.
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint32_t Bits(unsigned count);  // count <= 32
    bool Flag() { return Bits(1) != 0; }
    std::uint32_t UnsignedExpGolomb();   // ue(v); fails above 2^32 - 2
    std::int32_t SignedExpGolomb();      // se(v)
    // ue(v) that must lie in [0, max]; fails otherwise.
    std::uint32_t UnsignedExpGolomb(std::uint32_t max);
    void Fail() { failed_ = true; }
    bool Ok() const { return !failed_; }
    // Whether reading failed by running past the end rather than on a value.
    bool Exhausted() const { return exhausted_; }
    // Byte-aligned, whether all that is left is the stop bit's byte (rbsp_trailing_bits).
    bool AtTrailingBits() const { return bit_ == 0 && byte_ + 1 == size_ && data_[byte_] == 0x80; }

private:
    int Bit();

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t byte_ = 0;
    unsigned bit_ = 0;  // bits of data_[byte_] already read
    unsigned zeros_ = 0;  // zero bytes just before byte_
    bool failed_ = false;
    bool exhausted_ = false;
};

}  // namespace quillon::h264

#pragma once
// Fixed-width reads from byte buffers: box sizes and codec records are
// big-endian, the container's own header words little-endian.
#include <cstdint>

namespace quillon {

inline std::uint16_t ReadBe16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }

inline std::uint32_t ReadBe32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace quillon

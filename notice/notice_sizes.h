#pragma once
#include <cstddef>

namespace quillon {

// The HTTP body is kept in this many bytes; at most one less is stored.
inline constexpr std::size_t REPLY_BUFFER_SIZE = 2097152;
// The decoded (and inflated) notice document never exceeds this.
inline constexpr std::size_t PAYLOAD_BUFFER_SIZE = 1048576;

}  // namespace quillon

#pragma once
// Base64 as notice replies carry it: standard alphabet, line breaks anywhere,
// spaces only at line ends or at the end of the text.
#include <cstddef>
#include <cstdint>

namespace quillon {

inline constexpr int BASE64_ERR_BUFFER_TOO_SMALL = -1;
inline constexpr int BASE64_ERR_INVALID_CHARACTER = -2;

// destinationLength is the capacity on entry. On 0 it holds the bytes written;
// on BASE64_ERR_BUFFER_TOO_SMALL (also when destination is null) the length
// the text needs; on BASE64_ERR_INVALID_CHARACTER it is left alone.
int Base64Decode(std::uint8_t* destination, std::size_t* destinationLength, const char* text, std::size_t textLength);

}  // namespace quillon

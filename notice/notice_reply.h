#pragma once
// The reply page carries one marked base64 block: an 8-byte header (flags,
// CRC-32 of the payload, both little-endian) and the payload, stored or zlib.
#include <cstddef>
#include <cstdint>

namespace quillon {

inline constexpr char PAYLOAD_BEGIN_MARKER[] = "JTo6OxsH";
inline constexpr char PAYLOAD_END_MARKER[] = "JTo6OxsW";
inline constexpr std::size_t NOTICE_HEADER_SIZE = 8;
inline constexpr std::uint32_t PAYLOAD_FLAG_ZLIB = 1;

inline constexpr int NOTICE_REPLY_REJECTED = -1;

// payloadLength is the capacity of payload on entry and the payload's length
// after a 0 result. On NOTICE_REPLY_REJECTED the payload bytes mean nothing.
int DecodeNoticeReply(std::uint8_t* payload, std::size_t* payloadLength, const std::uint8_t* reply, std::size_t replyLength);

}  // namespace quillon

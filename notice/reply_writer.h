#pragma once
// The maker's side of the notice reply: what the server publishes and tests
// feed to the client. Not part of the program.
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// Header (flags, CRC-32 of the payload) followed by the payload, deflated with
// zlib when asked. Bytes, not text.
std::string MakeNoticeEnvelope(std::string_view payload, bool zlib);

// The same with header words of the caller's choosing, for broken envelopes.
std::string MakeNoticeEnvelope(std::uint32_t flags, std::uint32_t checksum, std::string_view data);

std::uint32_t NoticeCrc32(std::string_view bytes);

// Base64 in lines of 76 characters, each line preceded by a line break and
// the last one followed by one.
std::string NoticeBase64(std::string_view bytes);

// A small HTML page whose body holds the envelope in base64 between the markers.
std::string MakeNoticeReplyPage(std::string_view envelope);

}  // namespace quillon

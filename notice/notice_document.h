#pragma once
// The notice document: UTF-8 JSON with "updata" {ver, url, tip} and "ad" {auto, url, tip}.
#include <cstddef>
#include <cstdint>

#include "notice/notice_target.h"

namespace quillon {

// Reads the document into target.info and posts NOTIFY_NOTICE to
// target.window: 1 when every value was read, 0 when the document does not
// parse or a value does not convert (fields read before that keep their values).
void ReadNoticeDocument(const std::uint8_t* payload, std::size_t payloadLength, const NoticeTarget& target);

}  // namespace quillon

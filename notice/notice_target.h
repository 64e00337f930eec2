#pragma once
#include "notice/notice_info.h"
#include "platform/message_post.h"

namespace quillon {

// Where the notice goes: the storage the document fills, and the window that
// then receives WM_WORKER_NOTIFY / NOTIFY_NOTICE.
struct NoticeTarget {
    NoticeInfo* info = nullptr;
    WindowHandle window = NO_WINDOW;
};

}  // namespace quillon

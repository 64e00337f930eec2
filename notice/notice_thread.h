#pragma once
// The start-up notice fetch: one GET to the maker's server with the MAC text,
// then exactly one NOTIFY_NOTICE to the target window (1 when target.info was
// filled, 0 otherwise).
#include <cstdint>
#include <string>

#include "notice/http_download.h"
#include "notice/notice_target.h"

namespace quillon {

// baseUrl + "&mac=" + the MAC text (nothing after "&mac=" when there is none).
std::string BuildNoticeUrl(const std::string& baseUrl);

// Runs the whole fetch on the calling thread. Always returns 0, like a thread
// start routine.
std::uint32_t NoticeThreadProc(const NoticeTarget& target, const std::string& baseUrl,
                               const HttpDownloadOptions& options = {});

// Runs NoticeThreadProc against the maker's server on a detached thread.
// target.info must stay valid until the process ends: nothing waits for the
// thread, which may write it at any time before it posts.
void StartNoticeThread(const NoticeTarget& target);

// The same against another server (tests, tools).
void StartNoticeThread(const NoticeTarget& target, std::string baseUrl, HttpDownloadOptions options = {});

}  // namespace quillon

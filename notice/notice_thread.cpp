#include "notice/notice_thread.h"

#include <exception>
#include <memory>
#include <new>
#include <thread>

#include "notice/adapter_mac.h"
#include "notice/notice_document.h"
#include "notice/notice_reply.h"
#include "notice/notice_sizes.h"
#include "platform/utf.h"
#include "platform/window_messages.h"

namespace quillon {

std::string BuildNoticeUrl(const std::string& baseUrl) {
    char16_t macText[32] = {};
    GetAdapterMacText(macText);  // on failure the request goes out with an empty MAC text
    return baseUrl + "&mac=" + Utf16ToUtf8(macText);
}

namespace {

// True when the reply decoded and the document reader has posted.
bool FetchAndRead(const NoticeTarget& target, const std::string& baseUrl, const HttpDownloadOptions& options) {
    const std::string url = BuildNoticeUrl(baseUrl);
    const auto payload = std::make_unique_for_overwrite<std::uint8_t[]>(PAYLOAD_BUFFER_SIZE);
    std::size_t payloadLength = PAYLOAD_BUFFER_SIZE;
    {
        const auto reply = std::make_unique_for_overwrite<std::uint8_t[]>(REPLY_BUFFER_SIZE);
        const int replyLength = HttpDownload(url.c_str(), reply.get(), options);
        if (replyLength <= 0) return false;
        if (DecodeNoticeReply(payload.get(), &payloadLength, reply.get(), static_cast<std::size_t>(replyLength)) != 0)
            return false;
    }
    ReadNoticeDocument(payload.get(), payloadLength, target);
    return true;
}

}  // namespace

std::uint32_t NoticeThreadProc(const NoticeTarget& target, const std::string& baseUrl, const HttpDownloadOptions& options) {
    bool posted = false;
    try {
        posted = FetchAndRead(target, baseUrl, options);
    } catch (const std::bad_alloc&) {
        posted = false;  // the buffers could not be had: no notice this run
    }
    if (!posted) PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 0);
    return 0;
}

void StartNoticeThread(const NoticeTarget& target) { StartNoticeThread(target, NOTICE_BASE_URL); }

void StartNoticeThread(const NoticeTarget& target, std::string baseUrl, HttpDownloadOptions options) {
    try {
        std::thread([target, baseUrl = std::move(baseUrl), options] { NoticeThreadProc(target, baseUrl, options); }).detach();
    } catch (const std::exception&) {
        // No thread, no fetch: the window still hears, once, that there is no notice.
        PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 0);
    }
}

}  // namespace quillon

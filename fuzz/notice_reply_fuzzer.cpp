// Reply pages and notice documents from the network: decoding and reading
// must never crash, read or write out of bounds, or leave a text unterminated.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "notice/notice_document.h"
#include "notice/notice_reply.h"
#include "notice/notice_sizes.h"

namespace {

void ExpectTerminated(const char16_t* field, int capacity) {
    if (field[capacity - 1] != u'\0') std::abort();
}

void ReadDocument(const std::uint8_t* bytes, std::size_t length) {
    static const quillon::WindowHandle window =
        quillon::RegisterMessageReceiver([](std::uint32_t, std::uintptr_t, std::intptr_t) {});
    quillon::NoticeInfo info;
    quillon::ReadNoticeDocument(bytes, length, {&info, window});
    ExpectTerminated(info.updateUrl, quillon::NOTICE_URL_CAPACITY);
    ExpectTerminated(info.updateTip, quillon::NOTICE_TIP_CAPACITY);
    ExpectTerminated(info.adUrl, quillon::NOTICE_URL_CAPACITY);
    ExpectTerminated(info.adTip, quillon::NOTICE_TIP_CAPACITY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto payload = std::make_unique<std::uint8_t[]>(quillon::PAYLOAD_BUFFER_SIZE);
    std::size_t payloadLength = quillon::PAYLOAD_BUFFER_SIZE;
    if (quillon::DecodeNoticeReply(payload.get(), &payloadLength, data, size) == 0) {
        if (payloadLength > quillon::PAYLOAD_BUFFER_SIZE) std::abort();
        ReadDocument(payload.get(), payloadLength);
    } else {
        // A matching CRC-32 is out of the fuzzer's reach: feed the reader directly too.
        ReadDocument(data, size);
    }
    return 0;
}

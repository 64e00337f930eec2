#include "notice/notice_document.h"

#include <json/json.h>

#include <algorithm>
#include <exception>
#include <string>

#include "notice/utf8_escaped.h"
#include "platform/window_messages.h"

namespace quillon {
namespace {

template <int Capacity>
void StoreText(char16_t (&field)[Capacity], const Json::Value& value) {
    const std::string text = value.asString();  // may throw: the field then stays as it was
    std::fill(std::begin(field), std::end(field), u'\0');
    Utf8ToUtf16Escaped(field, Capacity, text.c_str());
}

// Throws what jsoncpp throws; the caller turns that into "no notice".
bool ReadDocument(const char* begin, const char* end, NoticeInfo& info) {
    // The old Reader is what accepts any root and comments by default; jsoncpp
    // 1.9.5 marks it deprecated in favour of CharReaderBuilder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::Reader reader;
#pragma GCC diagnostic pop
    Json::Value root;
    if (!reader.parse(begin, end, root)) return false;

    const Json::Value& constRoot = root;
    const Json::Value& update = constRoot["updata"];
    info.updateVersion = update["ver"].asFloat();
    StoreText(info.updateUrl, update["url"]);
    StoreText(info.updateTip, update["tip"]);

    const Json::Value& ad = constRoot["ad"];
    info.adFlag = ad["auto"].asInt();
    StoreText(info.adUrl, ad["url"]);
    StoreText(info.adTip, ad["tip"]);
    return true;
}

}  // namespace

void ReadNoticeDocument(const std::uint8_t* payload, std::size_t payloadLength, const NoticeTarget& target) {
    const auto* begin = reinterpret_cast<const char*>(payload);
    const char* end = begin + payloadLength;
    if (end - begin >= 3 && static_cast<unsigned char>(begin[0]) == 0xEF && static_cast<unsigned char>(begin[1]) == 0xBB &&
        static_cast<unsigned char>(begin[2]) == 0xBF)
        begin += 3;
    end = std::find(begin, end, '\0');

    bool filled = false;
    try {
        filled = ReadDocument(begin, end, *target.info);
    } catch (const std::exception&) {
        filled = false;
    }
    PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, filled ? 1 : 0);
}

}  // namespace quillon

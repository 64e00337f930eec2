// notice-probe BASE_URL
// Runs the notice client once against BASE_URL (the MAC text is appended as
// usual) and prints what it posted and what it left in NoticeInfo as one line
// of JSON. Exit status 0 when it posted 1.
#include <json/json.h>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "notice/notice_thread.h"
#include "platform/utf.h"
#include "platform/window_messages.h"

namespace {

std::string JsonString(const char16_t* text) {
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    return Json::writeString(builder, Json::Value(quillon::Utf16ToUtf8(text)));
}

// The shortest text that reads back as the same float.
std::string JsonNumber(float value) {
    if (!std::isfinite(value)) return "null";
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: notice-probe BASE_URL\n";
        return 2;
    }
    auto info = std::make_unique<quillon::NoticeInfo>();
    std::intptr_t posted = 0;
    const quillon::WindowHandle window = quillon::RegisterMessageReceiver(
        [&posted](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
            if (message == quillon::WM_WORKER_NOTIFY && kind == quillon::NOTIFY_NOTICE) posted = value;
        });
    quillon::NoticeThreadProc({info.get(), window}, argv[1]);
    quillon::UnregisterMessageReceiver(window);

    std::ostringstream line;
    line << "{\"posted\":" << posted << ",\"updateVersion\":" << JsonNumber(info->updateVersion)
         << ",\"updateUrl\":" << JsonString(info->updateUrl) << ",\"updateTip\":" << JsonString(info->updateTip)
         << ",\"adFlag\":" << info->adFlag << ",\"adUrl\":" << JsonString(info->adUrl)
         << ",\"adTip\":" << JsonString(info->adTip) << "}\n";
    std::cout << line.str() << std::flush;
    return posted == 1 ? 0 : 1;
}

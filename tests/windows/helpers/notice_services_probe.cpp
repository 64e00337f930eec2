// notice_services_probe download URL STALL_SECONDS BODY_FILE
//   runs HttpDownload (3 s to connect), prints its result and writes the bytes it stored to BODY_FILE;
// notice_services_probe mac
//   prints GetAdapterMacText's result and, when 1, the text.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "notice/adapter_mac.h"
#include "notice/http_download.h"
#include "notice/notice_sizes.h"
#include "platform/path_text.h"
#include "platform/program_main.h"
#include "platform/utf.h"

namespace quillon {

int ProgramMain(const std::vector<std::string>& arguments) {
    if (arguments.size() == 4 && arguments[0] == "download") {
        HttpDownloadOptions options;
        options.connectTimeout = std::chrono::milliseconds(3000);
        options.stallTimeout = std::chrono::seconds(std::stoi(arguments[2]));
        const auto body = std::make_unique<std::uint8_t[]>(REPLY_BUFFER_SIZE);
        const int result = HttpDownload(arguments[1].c_str(), body.get(), options);
        std::ofstream out(PathFromUtf8(arguments[3]), std::ios::binary);
        if (result > 0) out.write(reinterpret_cast<const char*>(body.get()), result);
        std::printf("%d\n", result);
        return out.good() ? 0 : 1;
    }
    if (arguments.size() == 1 && arguments[0] == "mac") {
        char16_t text[32] = {};
        const int result = GetAdapterMacText(text);
        if (result == 1)
            std::printf("1 %s\n", Utf16ToUtf8(text).c_str());
        else
            std::printf("%d\n", result);
        return 0;
    }
    std::fprintf(stderr, "usage: notice_services_probe download URL STALL_SECONDS BODY_FILE | mac\n");
    return 2;
}

}  // namespace quillon

// dialog_probe open | folder | message TEXT CAPTION
// Shows one of the system's dialogs through Win32Dialogs, with the requests the
// window program makes, and prints what it answered: the open dialog's buffer
// (each zero as '|') after its file offset, the folder, or the button.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/program_main.h"
#include "platform/utf.h"
#include "platform/win32/win32_dialogs.h"

namespace quillon {

int ProgramMain(const std::vector<std::string>& arguments) {
    Win32Dialogs dialogs;
    if (arguments.size() == 1 && arguments[0] == "open") {
        OpenFileRequest request;
        request.filterText = u"BHD文件(*.bhd)";
        request.filterPattern = u"*.bhd";
        request.bufferUnits = 20800;
        request.title = u"打开文件";
        request.flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT;
        const auto answer = dialogs.OpenFiles(request);
        if (!answer) {
            std::printf("none\n");
            return 0;
        }
        std::u16string shown = answer->buffer;
        for (char16_t& unit : shown)
            if (unit == u'\0') unit = u'|';
        std::printf("%zu %s\n", answer->fileOffset, Utf16ToUtf8(shown).c_str());
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "folder") {
        const auto folder = dialogs.BrowseForFolder(
            {.owner = NO_WINDOW, .title = u"选择输出文件保存路径", .flags = BIF_EDITBOX | BIF_RETURNFSANCESTORS});
        if (!folder) {
            std::printf("none\n");
            return 0;
        }
        std::printf("%s\n", Utf16ToUtf8(*folder).c_str());
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "message") {
        std::printf("%d\n", int(dialogs.ShowMessageBox(NO_WINDOW, Utf8ToUtf16(arguments[1]), Utf8ToUtf16(arguments[2]), MB_OK)));
        return 0;
    }
    std::fprintf(stderr, "usage: dialog_probe open | folder | message TEXT CAPTION\n");
    return 2;
}

}  // namespace quillon

/*
 * Turns a filled NoticeInfo into at most two modal boxes, each of which may open a web page.
 * ShowNotices picks the boxes, and ShowNotice runs each one and passes its URL through
 * HasWebScheme before the browser gets it. The quit test is a callback because its answer can
 * change while a box is open.
 */
#include "ui/main/notice_display.h"

#include <algorithm>
#include <cstddef>

namespace quillon {
namespace {

// The text of a fixed field up to its terminator, never past its end.
template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
    return {field, static_cast<std::size_t>(std::find(field, field + N, u'\0') - field)};
}

// Folds only A to Z and only in text, so lowerCase must already be lower case.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(), [](char16_t a, char16_t b) {
               return (a >= u'A' && a <= u'Z' ? char16_t(a - u'A' + u'a') : a) == b;
           });
}

// False when the user quit while the box was open.
bool ShowNotice(std::u16string_view tip, std::u16string_view caption, std::u16string_view url, WindowHandle owner,
                Dialogs& dialogs, SystemBrowser& browser, const std::function<bool()>& quitting) {
    if (quitting()) return false;
    dialogs.ShowMessageBox(owner, tip, caption, MB_OK);
    if (quitting()) return false;
    // A rejected URL still yields true, so the support box can follow.
    if (HasWebScheme(url)) browser.OpenUrl(url);
    return true;
}

}  // namespace

bool HasWebScheme(std::u16string_view url) {
    const std::size_t colon = url.find(u"://");
    if (colon == std::u16string_view::npos) return false;
    const std::u16string_view scheme = url.substr(0, colon);
    return EqualsIgnoringCase(scheme, u"http") || EqualsIgnoringCase(scheme, u"https");
}

void ShowNotices(const NoticeInfo& info, WindowHandle owner, Dialogs& dialogs, SystemBrowser& browser,
                 const std::function<bool()>& quitting) {
    // A NaN version compares false and shows nothing.
    if (info.updateVersion > NOTICE_UPDATE_THRESHOLD &&
        !ShowNotice(FieldText(info.updateTip), u"软件更新提示", FieldText(info.updateUrl), owner, dialogs, browser,
                    quitting)) {
        return;
    }
    // Independent of the version: this box can appear without an update box.
    if (info.adFlag == 1) {
        ShowNotice(FieldText(info.adTip), u"支持我们", FieldText(info.adUrl), owner, dialogs, browser, quitting);
    }
}

}  // namespace quillon

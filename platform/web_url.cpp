/*
 * Accepts a URL only by its prefix, a non-empty start of host and the absence of forbidden
 * characters; it does not parse the rest.
 */
#include "platform/web_url.h"

#include <algorithm>

namespace quillon {
namespace {

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view lowerCasePrefix) {
    return text.size() >= lowerCasePrefix.size() &&
           std::equal(lowerCasePrefix.begin(), lowerCasePrefix.end(), text.begin(), [](char16_t expected, char16_t c) {
               // Only the text's A to Z are folded, so the prefix must already be lower case.
               return (c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c) == expected;
           });
}

}  // namespace

bool IsOpenableWebUrl(std::u16string_view url) {
    std::size_t hostStart = 0;
    if (StartsWithIgnoringCase(url, u"http://"))
        hostStart = 7;
    else if (StartsWithIgnoringCase(url, u"https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart == url.size() || url[hostStart] == u'/') return false;
    return std::none_of(url.begin(), url.end(), [](char16_t c) { return c <= u' ' || c == 0x7F || c == u'"'; });
}

}  // namespace quillon

#pragma once
// The last check before a URL is handed to the system to open: a system that
// opens any text it is given (a file, a program) gets only web pages.
#include <string_view>

namespace quillon {

// True for "http://" or "https://" (in any case) and a host, with no space,
// control character or quotation mark anywhere: a browser's command line
// takes the URL in quotation marks, and nothing may end them.
bool IsOpenableWebUrl(std::u16string_view url);

}  // namespace quillon

// The download on WinINet, the system's own HTTP client: proxies and TLS as the
// user's system sets them up.
#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "notice/http_download.h"
#include "notice/notice_sizes.h"
#include "platform/utf.h"

namespace quillon {
namespace {

struct InternetHandleClose {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleClose>;

struct WebUrl {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring object;  // path and query
    bool secure = false;
};

// Only web URLs are fetched: WinINet would also read ftp:// and gopher://.
std::optional<WebUrl> CrackWebUrl(const std::wstring& url) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    // Nonzero lengths without buffers: the parts are pointed to inside url.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return std::nullopt;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
    if (parts.dwHostNameLength == 0) return std::nullopt;
    WebUrl web{{parts.lpszHostName, parts.dwHostNameLength}, parts.nPort,
               std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                   std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength),
               parts.nScheme == INTERNET_SCHEME_HTTPS};
    if (web.object.empty() || web.object[0] != L'/') web.object.insert(0, 1, L'/');
    return web;
}

// Set on the request itself: Wine does not pass the session's on to it.
bool SetTimeouts(HINTERNET request, const HttpDownloadOptions& options) {
    const auto set = [request](DWORD option, long long milliseconds) {
        DWORD value = static_cast<DWORD>(milliseconds);
        return InternetSetOptionW(request, option, &value, sizeof value) != FALSE;
    };
    const long long stall = std::chrono::milliseconds(options.stallTimeout).count();
    return set(INTERNET_OPTION_CONNECT_TIMEOUT, options.connectTimeout.count()) &&
           set(INTERNET_OPTION_SEND_TIMEOUT, stall) && set(INTERNET_OPTION_RECEIVE_TIMEOUT, stall);
}

// Failures that leave the request unsent; any other one came after it was sent.
bool RequestNotSent(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_INVALID_URL:
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_CANNOT_CONNECT:
        return true;
    default:
        return false;
    }
}

}  // namespace

int HttpDownload(const char* url, std::uint8_t* destination, const HttpDownloadOptions& options) {
    const InternetHandle session(InternetOpenW(L"httpDownload", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return DOWNLOAD_ERR_OPEN;
    const std::u16string wideUrl = Utf8ToUtf16(url);
    const auto web = CrackWebUrl(std::wstring(wideUrl.begin(), wideUrl.end()));
    if (!web) return DOWNLOAD_ERR_URL;
    const InternetHandle connection(InternetConnectW(session.get(), web->host.c_str(), web->port, nullptr, nullptr,
                                                     INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return DOWNLOAD_ERR_URL;
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | (web->secure ? INTERNET_FLAG_SECURE : 0);
    const InternetHandle request(
        HttpOpenRequestW(connection.get(), L"GET", web->object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    // WinINet's own waits are far longer; a silent server would hold the thread.
    if (!request || !SetTimeouts(request.get(), options)) return DOWNLOAD_ERR_OPEN;
    // These keep the local cache and proxies on the way from answering for the server.
    static const wchar_t NO_CACHE[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
    if (!HttpSendRequestW(request.get(), NO_CACHE, DWORD(-1), nullptr, 0))
        return RequestNotSent(GetLastError()) ? DOWNLOAD_ERR_URL : DOWNLOAD_ERR_QUERY;

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    // A status line without a number reads as 0. (A reply with no status line at all is taken
    // for HTTP/0.9 with status 200, as WinINet has always done; the notice then finds no block in it.)
    if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize, nullptr) ||
        status == 0)
        return DOWNLOAD_ERR_QUERY;
    if (status != 200) return DOWNLOAD_ERR_STATUS;

    // Once a piece does not fit, it and every later piece are read and dropped.
    const auto chunk = std::make_unique<std::uint8_t[]>(DOWNLOAD_CHUNK_SIZE);
    std::size_t stored = 0;
    bool full = false;
    DWORD got = 0;
    while (InternetReadFile(request.get(), chunk.get(), DWORD(DOWNLOAD_CHUNK_SIZE), &got) && got > 0) {
        if (!full && got < REPLY_BUFFER_SIZE - stored) {
            std::memcpy(destination + stored, chunk.get(), got);
            stored += got;
        } else {
            full = true;
        }
    }
    return static_cast<int>(stored);
}

}  // namespace quillon

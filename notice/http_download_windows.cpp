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

// One request, sent, with its status read; WinINet is kept from following redirects itself.
struct Exchange {
    InternetHandle connection;
    InternetHandle request;  // declared after its connection, so closed before it
    DWORD status = 0;
    int error = 0;  // a DOWNLOAD_ERR_ code when nonzero
};

Exchange Send(HINTERNET session, const WebUrl& web, const HttpDownloadOptions& options) {
    Exchange exchange;
    exchange.connection.reset(InternetConnectW(session, web.host.c_str(), web.port, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!exchange.connection) {
        exchange.error = DOWNLOAD_ERR_URL;
        return exchange;
    }
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        (web.secure ? INTERNET_FLAG_SECURE : 0);
    exchange.request.reset(
        HttpOpenRequestW(exchange.connection.get(), L"GET", web.object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    // WinINet's own waits are far longer; a silent server would hold the thread.
    if (!exchange.request || !SetTimeouts(exchange.request.get(), options)) {
        exchange.error = DOWNLOAD_ERR_OPEN;
        return exchange;
    }
    // These keep the local cache and proxies on the way from answering for the server.
    static const wchar_t NO_CACHE[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
    if (!HttpSendRequestW(exchange.request.get(), NO_CACHE, DWORD(-1), nullptr, 0)) {
        exchange.error = RequestNotSent(GetLastError()) ? DOWNLOAD_ERR_URL : DOWNLOAD_ERR_QUERY;
        return exchange;
    }
    DWORD size = sizeof exchange.status;
    // A status line without a number reads as 0. (A reply with no status line at all is taken
    // for HTTP/0.9 with status 200, as WinINet has always done; the notice then finds no block in it.)
    if (!HttpQueryInfoW(exchange.request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &exchange.status,
                        &size, nullptr) ||
        exchange.status == 0)
        exchange.error = DOWNLOAD_ERR_QUERY;
    return exchange;
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a redirect leads, resolved against the URL that gave it.
std::optional<std::wstring> RedirectTarget(HINTERNET request, const std::wstring& from) {
    DWORD size = 0;
    HttpQueryInfoW(request, HTTP_QUERY_LOCATION, nullptr, &size, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring location(size / sizeof(wchar_t) + 1, L'\0');
    if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return std::nullopt;
    location.resize(size / sizeof(wchar_t));
    DWORD length = 0;
    InternetCombineUrlW(from.c_str(), location.c_str(), nullptr, &length, ICU_NO_ENCODE);
    if (length == 0) return std::nullopt;
    std::wstring target(length + 1, L'\0');
    if (!InternetCombineUrlW(from.c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE)) return std::nullopt;
    target.resize(length);
    return target;
}

}  // namespace

int HttpDownload(const char* url, std::uint8_t* destination, const HttpDownloadOptions& options) {
    const InternetHandle session(InternetOpenW(L"httpDownload", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return DOWNLOAD_ERR_OPEN;
    const std::u16string wideUrl = Utf8ToUtf16(url);
    std::wstring current(wideUrl.begin(), wideUrl.end());
    auto web = CrackWebUrl(current);
    if (!web) return DOWNLOAD_ERR_URL;

    // Redirects are followed here, to web URLs only and a bounded number of times: Wine's
    // WinINet would follow a loop for ever.
    // emplace, not assignment: a request is closed before its connection.
    std::optional<Exchange> exchange;
    exchange.emplace(Send(session.get(), *web, options));
    for (long redirects = 0; exchange->error == 0 && IsRedirect(exchange->status); ++redirects) {
        if (redirects == options.maxRedirects) return DOWNLOAD_ERR_STATUS;
        const auto target = RedirectTarget(exchange->request.get(), current);
        web = target ? CrackWebUrl(*target) : std::nullopt;
        if (!web) return DOWNLOAD_ERR_STATUS;  // no target, or not a web page: the redirect is the answer
        current = *target;
        exchange.emplace(Send(session.get(), *web, options));
    }
    if (exchange->error != 0) return exchange->error;
    if (exchange->status != 200) return DOWNLOAD_ERR_STATUS;

    // Once a piece does not fit, it and every later piece are read and dropped.
    const auto chunk = std::make_unique<std::uint8_t[]>(DOWNLOAD_CHUNK_SIZE);
    std::size_t stored = 0;
    bool full = false;
    DWORD got = 0;
    while (InternetReadFile(exchange->request.get(), chunk.get(), DWORD(DOWNLOAD_CHUNK_SIZE), &got) && got > 0) {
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

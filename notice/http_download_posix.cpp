#include "notice/http_download.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

#include "notice/notice_sizes.h"

namespace quillon {
namespace {

struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Transfer {
    CURL* curl = nullptr;
    std::uint8_t* destination = nullptr;
    std::size_t stored = 0;
    bool full = false;
    bool statusChecked = false;
    bool statusRejected = false;
};

std::size_t StoreBodyPiece(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (!transfer.statusChecked) {
        transfer.statusChecked = true;
        long status = 0;
        curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            // Returning less than offered ends the transfer: the body is not read.
            transfer.statusRejected = true;
            return 0;
        }
    }
    // Once a piece does not fit, it and every later piece are read and dropped.
    if (!transfer.full && length < REPLY_BUFFER_SIZE - transfer.stored) {
        std::memcpy(transfer.destination + transfer.stored, data, length);
        transfer.stored += length;
    } else {
        transfer.full = true;
    }
    return length;
}

bool GlobalInitDone() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return done;
}

bool Configure(CURL* curl, const char* url, curl_slist* headers, Transfer& transfer, const HttpDownloadOptions& options) {
    const CURLcode results[] = {
        curl_easy_setopt(curl, CURLOPT_URL, url),
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects),
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "httpDownload"),
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count())),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count())),
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(DOWNLOAD_CHUNK_SIZE)),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, StoreBodyPiece),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer),
    };
    for (const CURLcode result : results)
        if (result != CURLE_OK) return false;
    return true;
}

}  // namespace

int HttpDownload(const char* url, std::uint8_t* destination, const HttpDownloadOptions& options) {
    if (!GlobalInitDone()) return DOWNLOAD_ERR_OPEN;
    const std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    if (!curl) return DOWNLOAD_ERR_OPEN;
    // libcurl keeps no cache; these keep proxies on the way from answering for the server.
    std::unique_ptr<curl_slist, ListCleanup> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    curl_slist* const withPragma = headers ? curl_slist_append(headers.get(), "Pragma: no-cache") : nullptr;
    if (!withPragma) return DOWNLOAD_ERR_OPEN;

    Transfer transfer;
    transfer.curl = curl.get();
    transfer.destination = destination;
    if (!Configure(curl.get(), url, headers.get(), transfer, options)) return DOWNLOAD_ERR_OPEN;

    curl_easy_perform(curl.get());  // a transfer that breaks off within the body keeps what was stored
    if (transfer.statusRejected) return DOWNLOAD_ERR_STATUS;
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) {
        long requestBytes = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_REQUEST_SIZE, &requestBytes);
        return requestBytes > 0 ? DOWNLOAD_ERR_QUERY : DOWNLOAD_ERR_URL;
    }
    if (status != 200) return DOWNLOAD_ERR_STATUS;
    return static_cast<int>(transfer.stored);
}

}  // namespace quillon

#pragma once
// One HTTP GET whose body is kept in a fixed buffer.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quillon {

inline constexpr std::size_t DOWNLOAD_CHUNK_SIZE = 40960;

inline constexpr int DOWNLOAD_ERR_OPEN = -1;    // the HTTP client could not be set up
inline constexpr int DOWNLOAD_ERR_URL = -2;     // the request could not be sent
inline constexpr int DOWNLOAD_ERR_QUERY = -5;   // sent, but no status line came back
inline constexpr int DOWNLOAD_ERR_STATUS = -6;  // the status is not 200; the body is not read

struct HttpDownloadOptions {
    // Without these a server that accepts and stays silent would hold the
    // caller for ever; the defaults are of the order other HTTP stacks use.
    std::chrono::milliseconds connectTimeout{60000};
    std::chrono::seconds stallTimeout{30};  // no byte arriving for this long ends the transfer
    long maxRedirects = 10;
};

// GET url (http or https, redirects followed, never from a cache) and store
// the body in destination, which has room for REPLY_BUFFER_SIZE bytes.
// Returns the number of bytes stored (at most REPLY_BUFFER_SIZE - 1; a longer
// body is read to its end and the rest discarded) or a DOWNLOAD_ERR_ code.
// A transfer that breaks off within the body keeps what was stored.
int HttpDownload(const char* url, std::uint8_t* destination, const HttpDownloadOptions& options = {});

}  // namespace quillon

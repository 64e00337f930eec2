#pragma once
// A one-thread HTTP server on 127.0.0.1 for the notice client's tests: it
// answers each request with what the handler returns and stops on destruction.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "notice/http_download.h"

namespace quillon::test {

// Timeouts for clients of this server: short, so that a silent server ends a
// test quickly, yet long enough for a loaded machine.
inline const HttpDownloadOptions QUICK{std::chrono::milliseconds(3000), std::chrono::seconds(3), 10};

struct LoopbackReply {
    std::string bytes;    // status line, headers and body, sent as they are
    bool silent = false;  // read the request, then hold the connection and never answer
};

// "HTTP/1.1 <status>" with Content-Length and "Connection: close".
LoopbackReply HttpReply(int status, std::string_view body, std::string_view extraHeaders = "");

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const std::string& target)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by target.
    std::string Url(std::string_view target) const;
    // Request targets and request heads in the order they came.
    std::vector<std::string> Targets() const;
    std::vector<std::string> RequestHeads() const;
    // Bytes of the last reply that the client's socket took before it closed.
    std::size_t LastReplyBytesSent() const;
    // Waits until every client left waiting by a silent reply has given up and
    // closed its connection; false if one still holds it after `limit`.
    bool WaitForSilencedClientsToLeave(std::chrono::milliseconds limit) const;

private:
    void Serve();
    void Answer(int connection);
    void CountAnswered(std::size_t sent);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable answered_;
    std::size_t answeredCount_ = 0;
    std::size_t lastReplyBytesSent_ = 0;
    std::vector<std::string> targets_;
    std::vector<std::string> heads_;
    std::vector<int> heldConnections_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int UnusedLoopbackPort();

}  // namespace quillon::test

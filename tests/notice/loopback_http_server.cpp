#include "tests/notice/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace quillon::test {
namespace {

constexpr int POLL_SLICE_MS = 50;
// A client that neither sends its request nor reads the reply is given up on after this.
constexpr auto CONNECTION_DEADLINE = std::chrono::seconds(20);

int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind on 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits for events on fd in short slices; false on stop, deadline or error.
bool WaitFor(int fd, short events, const std::atomic<bool>& stopping, std::chrono::steady_clock::time_point deadline) {
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, POLL_SLICE_MS);
        if (ready < 0) return false;
        if (ready > 0) return true;
    }
    return false;
}

}  // namespace

LoopbackReply HttpReply(int status, std::string_view body, std::string_view extraHeaders) {
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n";
    bytes += extraHeaders;
    bytes += "\r\n";
    bytes += body;
    return {std::move(bytes), false};
}

int UnusedLoopbackPort() {
    int port = 0;
    close(BindLoopback(port));
    return port;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = BindLoopback(port_);
    if (listen(listener_, 8) != 0) {
        close(listener_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    thread_.join();
    for (const int connection : heldConnections_) close(connection);
    close(listener_);
}

std::string LoopbackHttpServer::Url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

std::vector<std::string> LoopbackHttpServer::RequestHeads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

std::size_t LoopbackHttpServer::LastReplyBytesSent() const {
    // A client may have read the whole reply before this server's thread has counted it.
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, CONNECTION_DEADLINE, [this] { return answeredCount_ == targets_.size(); });
    return lastReplyBytesSent_;
}

bool LoopbackHttpServer::WaitForSilencedClientsToLeave(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<int> held;
        {
            std::lock_guard lock(mutex_);
            held = heldConnections_;
        }
        bool anyStays = false;
        for (const int connection : held) {
            pollfd entry{connection, POLLIN, 0};
            if (poll(&entry, 1, 0) <= 0) {
                anyStays = true;
                continue;
            }
            // Readable with nothing to read: the client closed its end (or reset it).
            char byte;
            const bool left = (entry.revents & (POLLHUP | POLLERR)) || recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
            anyStays = anyStays || !left;
        }
        if (!anyStays) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_SLICE_MS));
    }
}

void LoopbackHttpServer::CountAnswered(std::size_t sent) {
    {
        std::lock_guard lock(mutex_);
        lastReplyBytesSent_ = sent;
        ++answeredCount_;
    }
    answered_.notify_all();
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, POLL_SLICE_MS) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection >= 0) Answer(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    const auto deadline = std::chrono::steady_clock::now() + CONNECTION_DEADLINE;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!WaitFor(connection, POLLIN, stopping_, deadline)) break;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t targetStart = head.find(' ');
    const std::size_t targetEnd = head.find(' ', targetStart + 1);
    const std::string target =
        targetStart == std::string::npos || targetEnd == std::string::npos ? "" : head.substr(targetStart + 1, targetEnd - targetStart - 1);
    {
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
        heads_.push_back(head);
    }

    const LoopbackReply reply = handler_(target);
    if (reply.silent) {
        {
            std::lock_guard lock(mutex_);
            heldConnections_.push_back(connection);
        }
        CountAnswered(0);
        return;
    }
    std::size_t sent = 0;
    while (sent < reply.bytes.size() && WaitFor(connection, POLLOUT, stopping_, deadline)) {
        const ssize_t put = send(connection, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    shutdown(connection, SHUT_WR);
    close(connection);
    CountAnswered(sent);
}

}  // namespace quillon::test

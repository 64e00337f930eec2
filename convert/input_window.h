#pragma once
// Small reads of the recording (NAL unit lengths and headers) through one
// buffer that is refilled only when a read falls outside it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillon {

class InputWindow {
public:
    explicit InputWindow(int fd) : fd_(fd) {}

    // Up to `count` bytes at `offset`; fewer at the end of the file. False on
    // a read error. The bytes stay valid until the next call.
    bool Peek(std::uint64_t offset, std::size_t count, std::span<const std::uint8_t>& bytes);

    // Small, so that payloads that lie between two headers are never read
    // into memory. A longer read (a rare long header) has its own buffer.
    static constexpr std::size_t WINDOW_SIZE = 4096;

private:
    int fd_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
    std::uint8_t buffer_[WINDOW_SIZE];
    std::vector<std::uint8_t> long_;
};

}  // namespace quillon

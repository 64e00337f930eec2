#pragma once
// Small reads of the recording (NAL unit lengths and headers) through one
// buffer that is refilled only when a read falls outside it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillon {

class InputWindow {
public:
    explicit InputWindow(int fd) : fd_(fd) {}

    // Up to `count` (at most WINDOW_SIZE) bytes at `offset`; fewer at the end of the file.
    // False on a read error.
    bool Peek(std::uint64_t offset, std::size_t count, std::span<const std::uint8_t>& bytes);

    // Small, so that payloads that lie between two headers are never read into memory.
    static constexpr std::size_t WINDOW_SIZE = 4096;

private:
    int fd_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
    std::uint8_t buffer_[WINDOW_SIZE];
};

}  // namespace quillon

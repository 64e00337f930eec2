/*
 * Alternates positioned reads and writes until size bytes are copied or the source ends.
 */
#include "platform/buffered_copy.h"

#include <algorithm>
#include <memory>

#include "platform/file_ranges.h"

namespace quillon {
namespace {

// Few system calls, little memory.
constexpr std::size_t COPY_PIECE_SIZE = 1 << 20;

}  // namespace

std::int64_t CopyThroughBuffer(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size) {
    // Each thread allocates its buffer at its first copy and keeps it for later ones, so
    // concurrent copies never share it.
    static thread_local std::unique_ptr<std::uint8_t[]> buffer;
    if (!buffer) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(COPY_PIECE_SIZE);
    std::uint64_t copied = 0;
    while (copied < size) {
        const std::size_t piece = std::size_t(std::min<std::uint64_t>(size - copied, COPY_PIECE_SIZE));
        const std::int64_t got = ReadAt(from, fromOffset + copied, buffer.get(), piece);
        // Pieces written before a failure stay in the target.
        if (got < 0) return -1;
        if (got > 0 && !WriteAt(to, toOffset + copied, buffer.get(), std::size_t(got))) return -1;
        copied += std::uint64_t(got);
        if (std::size_t(got) < piece) break;  // the source ended
    }
    // Less than size when the source ended early.
    return std::int64_t(copied);
}

}  // namespace quillon

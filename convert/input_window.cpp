/*
 * Serves short reads from a window that begins at the last offset that missed it, and longer reads
 * from a separate buffer that leaves the window as it was.
 */
#include "convert/input_window.h"

#include <algorithm>

#include "platform/file_ranges.h"

namespace quillon {

bool InputWindow::Peek(std::uint64_t offset, std::size_t count, std::span<const std::uint8_t>& bytes) {
    if (count > WINDOW_SIZE) {
        long_.resize(count);
        const std::int64_t got = ReadAt(fd_, offset, long_.data(), count);
        if (got < 0) return false;
        bytes = std::span<const std::uint8_t>(long_.data(), std::size_t(got));
        return true;
    }
    if (offset < start_ || offset + count > start_ + filled_) {
        const std::int64_t got = ReadAt(fd_, offset, buffer_, WINDOW_SIZE);
        if (got < 0) return false;
        start_ = offset;
        filled_ = std::size_t(got);
    }
    const std::size_t at = std::size_t(offset - start_);
    // Near the end of the file the window may hold fewer bytes than were asked for.
    bytes = std::span<const std::uint8_t>(buffer_ + at, std::min(count, filled_ - at));
    return true;
}

}  // namespace quillon

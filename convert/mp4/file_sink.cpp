/*
 * Puts the output file together from bytes in memory, written at once, and source ranges, which
 * are held in pending_ and merged until something breaks the run. A range that does not continue
 * it, a new source or a direct write makes Flush() copy the run first. position_ counts pending
 * bytes as if they were already written, so offsets taken from it stay right.
 */
#include "convert/mp4/file_sink.h"

#include "platform/file_ranges.h"
#include "platform/system_error.h"

namespace quillon::mp4 {

bool FileSink::Append(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Overwrite(position_, bytes, error)) return false;
    position_ += bytes.size();
    return true;
}

bool FileSink::Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Flush(error)) return false;
    if (WriteAt(output_, offset, bytes.data(), bytes.size())) return true;
    error = "cannot write to the output file: " + LastErrorText();
    return false;
}

namespace {

constexpr std::uint64_t PAGE_SIZE = 4096;
// A gap is left only before a range at least this many times its size.
constexpr std::uint64_t GAP_RATIO = 64;

}  // namespace

std::uint64_t PageAlignmentGap(std::uint64_t position, const InputRange& next) {
    // At position 5000 with the next range at 10000, the gap is 904, since 5904 and 10000 both lie
    // 1808 bytes into their page; it is left from a range size of 57856 on.
    const std::uint64_t gap = (next.offset - position) % PAGE_SIZE;  // modulo 2^64 wraps onto the same residue
    return gap * GAP_RATIO <= next.size ? gap : 0;
}

bool FileSink::AlignFor(const InputRange& next) {
    if (pending_.size != 0 && pending_.offset + pending_.size == next.offset) return false;
    const std::uint64_t gap = PageAlignmentGap(position_, next);
    position_ += gap;
    return gap != 0;
}

bool FileSink::Copy(const InputRange& range, std::string& error) {
    if (range.size == 0) return true;
    // Both files must continue: a gap left by AlignFor() moves position_ past the end of the
    // pending target and ends the run.
    const bool follows = pending_.size != 0 && pending_.offset + pending_.size == range.offset &&
                         pendingTarget_ + pending_.size == position_;
    if (!follows) {
        if (!Flush(error)) return false;
        pending_.offset = range.offset;
        pendingTarget_ = position_;
    }
    pending_.size += range.size;
    position_ += range.size;
    return true;
}

bool FileSink::SetSource(int source, std::string& error) {
    if (source == source_) return true;
    if (!Flush(error)) return false;
    source_ = source;
    return true;
}

bool FileSink::Flush(std::string& error) {
    if (pending_.size == 0) return true;
    const std::int64_t copied = CopyRange(source_, pending_.offset, output_, pendingTarget_, pending_.size);
    if (copied < 0) {
        error = "cannot copy the samples into the output file: " + LastErrorText();
        return false;
    }
    if (std::uint64_t(copied) < pending_.size) {
        error = "the recording ends at byte " + std::to_string(pending_.offset + std::uint64_t(copied)) +
                ", inside its samples: it was cut short";
        return false;
    }
    pending_ = {};
    return true;
}

}  // namespace quillon::mp4

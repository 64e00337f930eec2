#pragma once
// The output file, written front to back. Sample bytes are copied from the
// source file; ranges that lie back to back in both files are copied as one.
#include <cstdint>
#include <span>
#include <string>

namespace quillon::mp4 {

struct InputRange {
    std::uint64_t offset = 0;  // in the source file
    std::uint64_t size = 0;
};

// The kernel copies a page that lies at the same offset in both files whole, and
// one split across two pages in two pieces. So a range that does not follow the
// bytes before it in the source may start after a gap of unused bytes, at the
// same offset in its page as in the source: the gap to leave before `next` when
// it is placed at `position`, 0 where the gap would not be small beside it.
std::uint64_t PageAlignmentGap(std::uint64_t position, const InputRange& next);

class FileSink {
public:
    // Both descriptors stay owned by the caller.
    FileSink(int output, int source) : output_(output), source_(source) {}

    // Where the next bytes go, counting bytes that are still to be copied.
    std::uint64_t Position() const { return position_; }
    bool Append(std::span<const std::uint8_t> bytes, std::string& error);
    bool Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::string& error);
    // Appends a range of the source file.
    bool Copy(const InputRange& range, std::string& error);
    // Leaves the gap of PageAlignmentGap() before `next` unless it follows the
    // pending range in the source; true when a gap was left.
    bool AlignFor(const InputRange& next);
    // The file that ranges are copied from next.
    bool SetSource(int source, std::string& error);
    int Source() const { return source_; }
    // Copies what is still pending.
    bool Flush(std::string& error);

private:
    int output_;
    int source_;
    std::uint64_t position_ = 0;
    InputRange pending_;
    std::uint64_t pendingTarget_ = 0;  // where pending_ goes
};

}  // namespace quillon::mp4

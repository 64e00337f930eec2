/*
 * Slides a window over the frame data, tests each byte position for a block header and hands
 * matches to the callback, which decides where scanning resumes.
 */
#include "convert/salvage/block_scan.h"

#include <algorithm>
#include <vector>

#include "convert/byte_order.h"
#include "convert/frame_block.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

bool HasBlockShape(const std::uint8_t* header, std::uint64_t offset) {
    const std::uint32_t count = ReadLe32(header + 20);
    // With offset 1000 and 10 entries, the field at byte 12 must be 1000 + 24 + 30 = 1054. The sum
    // is 64-bit, so it cannot wrap round to a false match.
    return count <= MAX_SAMPLE_ENTRIES &&
           ReadLe32(header + 12) == offset + BLOCK_HEADER_SIZE + std::uint64_t(SAMPLE_ENTRY_SIZE) * count;
}

}  // namespace

void ScanForBlocks(std::FILE* file, std::uint64_t begin, std::uint64_t end,
                   const std::function<std::uint64_t(std::uint32_t offset)>& accept) {
    // Candidates are passed on as 32-bit offsets.
    end = std::min<std::uint64_t>(end, UINT32_MAX);
    if (end <= begin) return;
    std::vector<std::uint8_t> window(std::size_t(std::min<std::uint64_t>(SCAN_WINDOW_SIZE, end - begin)));
    std::uint64_t position = begin;
    while (position + BLOCK_HEADER_SIZE <= end) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(window.size(), end - position));
        // Needed on each pass, as the callback may move the file position.
        if (!SeekFile(file, position)) return;
        const std::size_t got = std::fread(window.data(), 1, wanted, file);
        if (got < BLOCK_HEADER_SIZE) return;
        // A full window of 1048576 bytes tests starts 0 to 1048552, so the next begins at 1048553.
        std::uint64_t next = position + (got - BLOCK_HEADER_SIZE + 1);  // headers across the window's end are seen again
        for (std::size_t i = 0; i + BLOCK_HEADER_SIZE <= got; ++i) {
            if (!HasBlockShape(window.data() + i, position + i)) continue;
            const std::uint64_t blockEnd = accept(std::uint32_t(position + i));
            if (blockEnd > position + i) {
                next = blockEnd;
                break;
            }
        }
        position = next;
    }
}

}  // namespace quillon

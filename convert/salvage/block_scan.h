#pragma once
// Finds frame blocks in the frame data without an index. A block is
// recognised by its shape: its payload offset equals its own offset + 24 +
// 3 x its entry count, and its payloads fit before the end of the data.
#include <cstdint>
#include <cstdio>
#include <functional>

namespace quillon {

// The frame data is read this many bytes at a time (fewer when there are fewer).
inline constexpr std::size_t SCAN_WINDOW_SIZE = 1 << 20;

// Scans [begin, end). `accept(offset)` returns the end of the block's payloads
// when it takes the candidate at `offset` (the scan goes on from there; at or
// past `end` it stops), or 0 to go on looking from the next byte.
void ScanForBlocks(std::FILE* file, std::uint64_t begin, std::uint64_t end,
                   const std::function<std::uint64_t(std::uint32_t offset)>& accept);

}  // namespace quillon

#pragma once
// One frame block: its 24-byte header and its sample entries, read and
// checked against the end of the file before any payload is touched.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace quillon {

inline constexpr std::uint32_t BLOCK_HEADER_SIZE = 24;
inline constexpr std::uint32_t SAMPLE_ENTRY_SIZE = 3;
// The sample entries of one block fit this table.
inline constexpr std::size_t ENTRY_TABLE_CAPACITY = 16384;
inline constexpr std::size_t MAX_SAMPLE_ENTRIES = ENTRY_TABLE_CAPACITY / SAMPLE_ENTRY_SIZE;  // 5461

// What keeps a frame block from being read whole, in the order it is checked.
enum class BlockDamage {
    NONE,
    HEADER_PAST_END,    // the header starts past, or is cut by, the end of the file
    TOO_MANY_SAMPLES,   // more sample entries than a block may hold
    CONTRADICTORY_HEADER,  // the payloads would start inside the block's own header or entries (a zeroed header)
    ENTRIES_PAST_END,   // the sample entries are cut by the end of the file
    PAYLOADS_PAST_END,  // the payloads reach past the end of the file
    UNKNOWN_TRACK,      // a sample entry names a track that has no record
    NAL_LENGTHS,        // the NAL unit lengths of a video payload do not fill it, or one is 0
    UNRECOGNISED_DATA,  // bytes between blocks found by scanning that hold no block
    OUTSIDE_FRAME_DATA, // an index entry that points before or past the frame data, where no block reads whole
};

// What is wrong, as a short phrase: "payloads past the end of the file".
const char* DescribeDamage(BlockDamage damage);

struct BlockSample {
    std::uint32_t size = 0;
    std::uint32_t track = 0;
};

struct FrameBlock {
    std::uint32_t offset = 0;
    std::uint32_t payloadOffset = 0;
    std::vector<BlockSample> samples;
    std::uint64_t payloadEnd = 0;  // first byte after the last payload
};

// Reads the header and entries of the block at `offset` into `block` (whose
// sample list keeps its capacity from block to block) and checks that every
// payload lies before `fileEnd`. Returns NONE, or the first damage among
// HEADER_PAST_END to PAYLOADS_PAST_END.
BlockDamage ReadFrameBlock(std::FILE* file, std::uint64_t fileEnd, std::uint32_t offset, std::uint32_t trackBits,
                           FrameBlock& block);
// The same for a block whose header is not read: its payloads start right
// after its `count` sample entries (as a recorder writes them).
BlockDamage ReadFrameBlockWithout(std::FILE* file, std::uint64_t fileEnd, std::uint32_t offset, std::uint32_t count,
                                  std::uint32_t trackBits, FrameBlock& block);

// Reads the payloads of a block that ReadFrameBlock accepted, one after
// another, each into `buffer`, and hands each to `visit`, which returns false
// to stop. False when the file cannot be read or `visit` stopped.
bool ReadBlockPayloads(std::FILE* file, const FrameBlock& block, std::vector<std::uint8_t>& buffer,
                       const std::function<bool(const BlockSample& sample, const std::uint8_t* data)>& visit);

// A sample entry's payload size and track index (the top `trackBits` bits of its third byte).
BlockSample DecodeSampleEntry(const std::uint8_t* entry, std::uint32_t trackBits);

}  // namespace quillon

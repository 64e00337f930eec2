#pragma once
// Which frame blocks of a damaged recording can be converted, and in what
// order: the readable blocks in index order, or, when the index is missing or
// names no readable block, the blocks found by scanning the frame data.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "convert/bhd_reader.h"
#include "convert/frame_block.h"
#include "convert/salvage/block_check.h"

namespace quillon {

inline constexpr std::int64_t NOT_FROM_INDEX = -1;

struct PlannedBlock {
    std::uint32_t offset = 0;
    std::int64_t indexEntry = NOT_FROM_INDEX;  // which index entry named it; NOT_FROM_INDEX when found by scanning
    BlockDamage damage = BlockDamage::NONE;    // NONE: the block is converted
};

struct SalvagePlan {
    bool scanned = false;  // the index was not used
    std::vector<PlannedBlock> blocks;
    std::size_t Recovered() const;
    std::size_t Lost() const { return blocks.size() - Recovered(); }
};

// `info` holds what ReadFileHeader and ReadTracks read; `indexResult` is what
// ReadIndex returned.
SalvagePlan PlanSalvage(std::FILE* file, const BhdStreamInfo& info, std::int32_t indexResult);

struct VideoFrameCounts {
    std::uint64_t seen = 0;  // access units in the converted blocks
    std::uint64_t kept = 0;  // of them, those written (the rest waited for an IDR picture)
    std::size_t blocksConverted = 0;
    std::size_t blocksLost = 0;
};

// The frames that were dropped, and for each lost block as many frames as the
// converted blocks held on average, in seconds.
double EstimateVideoSecondsLost(const VideoFrameCounts& counts, double frameSeconds);

}  // namespace quillon

#pragma once
// Which frame blocks of a damaged recording can be converted, and in what
// order: the blocks of the index that can be read whole, and in every stretch
// of the frame data that they leave uncovered, the blocks found by scanning.
// What can be read of neither is a gap, and the time it held is estimated so
// that the tracks keep their time against each other across it.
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
    BlockDamage damage = BlockDamage::NONE;    // NONE: the block is converted; otherwise a gap
    std::size_t blocksLost = 0;                // a gap: how many frame blocks it stands for
    double secondsLost = 0;                    // a gap: the recording time it held, estimated
    std::uint32_t rebuiltEntries = 0;          // > 0: its header was zeros; this many sample entries follow it
};

// Reads a block of a plan: through its header, or past it where the header was rebuilt.
BlockDamage ReadPlannedBlock(std::FILE* file, std::uint64_t fileEnd, const PlannedBlock& planned, std::uint32_t trackBits,
                             FrameBlock& block);

// An index entry that names no block that can be read whole.
struct IndexDamage {
    std::int64_t indexEntry = 0;
    std::uint32_t offset = 0;
    BlockDamage damage = BlockDamage::NONE;
};

struct SalvagePlan {
    bool scanned = false;  // some blocks were found by scanning, not through the index
    std::uint32_t trackBits = 0;  // the index's, or learnt from the blocks when the index is unusable
    std::vector<PlannedBlock> blocks;
    std::vector<IndexDamage> indexDamage;
    std::uint32_t nextRecordingOffset = 0;  // a second recording follows here; 0 = none
    std::vector<std::uint32_t> tracksRepaired;  // records mended from their frames, or left out

    std::size_t Recovered() const;
    std::size_t Lost() const;
    std::size_t Rebuilt() const;  // blocks read without their zeroed header
    bool Partial() const {
        return scanned || Lost() > 0 || !indexDamage.empty() || nextRecordingOffset != 0 || !tracksRepaired.empty();
    }
};

// `info` holds what ReadFileHeader and ReadTracks read; `tracksResult` and
// `indexResult` are what ReadTracks and ReadIndex returned. Track records
// whose description is damaged are mended in `info`, or left out (see RepairTracks).
SalvagePlan PlanSalvage(std::FILE* file, BhdStreamInfo& info, std::int32_t tracksResult, std::int32_t indexResult);

// Whether salvage can go on after ReadTracks returned this.
bool TracksSalvageable(std::int32_t tracksResult);

// Whether the frame data holds at least one frame block that can be read whole.
bool FrameDataHoldsBlocks(std::FILE* file, const BhdStreamInfo& info);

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

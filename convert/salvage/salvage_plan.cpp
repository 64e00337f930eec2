#include "convert/salvage/salvage_plan.h"

#include <algorithm>

#include "convert/salvage/block_scan.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

constexpr std::uint32_t BOX_HEADER_SIZE = 8;

bool SampleEntriesReadable(std::int32_t indexResult) {
    // Without a valid "spix" header the track bits of the sample entries are unknown.
    return indexResult == BHD_OK || indexResult == BHD_BAD_INDEX;
}

bool IndexNamesReadableBlock(std::FILE* file, std::uint64_t fileEnd, const BhdStreamInfo& info, FrameBlock& block) {
    return std::any_of(info.index.begin(), info.index.end(), [&](const BhdIndexEntry& entry) {
        return ReadFrameBlock(file, fileEnd, entry.blockOffset, info.trackBits, block) == BlockDamage::NONE;
    });
}

bool IsFrameBlockShape(BlockDamage damage) {
    return damage == BlockDamage::NONE || damage == BlockDamage::UNKNOWN_TRACK || damage == BlockDamage::NAL_LENGTHS;
}

}  // namespace

std::size_t SalvagePlan::Recovered() const {
    return std::size_t(std::count_if(blocks.begin(), blocks.end(),
                                     [](const PlannedBlock& b) { return b.damage == BlockDamage::NONE; }));
}

double EstimateVideoSecondsLost(const VideoFrameCounts& counts, double frameSeconds) {
    const double framesPerBlock = counts.blocksConverted ? double(counts.seen) / double(counts.blocksConverted) : 0;
    return (double(counts.seen - counts.kept) + framesPerBlock * double(counts.blocksLost)) * frameSeconds;
}

SalvagePlan PlanSalvage(std::FILE* file, const BhdStreamInfo& info, std::int32_t indexResult) {
    SalvagePlan plan;
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0 || !SampleEntriesReadable(indexResult)) return plan;
    const auto fileEnd = std::uint64_t(fileSize);
    FrameBlock block;
    std::vector<std::uint8_t> payload;

    const std::uint64_t begin = std::uint64_t(info.bfdtOffset) + BOX_HEADER_SIZE;
    const std::uint64_t end = std::min(fileEnd, std::uint64_t(info.bfdtOffset) + info.bfdtSize);
    const bool frameDataEmpty = end <= begin;
    if (indexResult == BHD_OK && (frameDataEmpty || IndexNamesReadableBlock(file, fileEnd, info, block))) {
        for (std::size_t j = 0; j < info.index.size(); ++j) {
            const std::uint32_t offset = info.index[j].blockOffset;
            plan.blocks.push_back({offset, std::int64_t(j), CheckFrameBlock(file, fileEnd, info, offset, block, payload)});
        }
        return plan;
    }

    plan.scanned = true;
    std::uint64_t expected = begin;  // where the next block would start if nothing were lost
    const auto noteGapBefore = [&](std::uint64_t offset) {
        if (offset > expected)
            plan.blocks.push_back({std::uint32_t(expected), NOT_FROM_INDEX, BlockDamage::UNRECOGNISED_DATA});
    };
    ScanForBlocks(file, begin, end, [&](std::uint32_t offset) -> std::uint64_t {
        const BlockDamage damage = CheckFrameBlock(file, end, info, offset, block, payload);
        if (!IsFrameBlockShape(damage)) return 0;
        noteGapBefore(offset);
        plan.blocks.push_back({offset, NOT_FROM_INDEX, damage});
        expected = block.payloadEnd;
        return block.payloadEnd;
    });
    noteGapBefore(end);
    return plan;
}

}  // namespace quillon

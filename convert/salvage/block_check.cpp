/*
 * Tests a frame block in two stages that share the caller's block and payload buffer. The block's
 * entries are read first, either through its header or with an entry count given by the caller,
 * and a failure there is returned as it is. Only then are the payloads walked in entry order, and
 * the first problem met decides the result.
 */
#include "convert/salvage/block_check.h"

#include "convert/h264.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

BlockDamage CheckPayloads(std::FILE* file, const BhdStreamInfo& info, const FrameBlock& block,
                          std::vector<std::uint8_t>& payload) {
    // Every track index is checked before the payload loop, which uses it to subscript
    // info.tracks; DeclaresTrack keeps it below BHD_MAX_TRACKS.
    for (const BlockSample& sample : block.samples)
        if (!DeclaresTrack(info, sample.track)) return BlockDamage::UNKNOWN_TRACK;
    if (!SeekFile(file, block.payloadOffset)) return BlockDamage::PAYLOADS_PAST_END;
    for (const BlockSample& sample : block.samples) {
        if (info.tracks[sample.track].kind != BHD_TRACK_VIDEO) {
            // Payloads lie back to back, so one that is not video must still be stepped over to
            // reach the next.
            if (!SkipInFile(file, sample.size)) return BlockDamage::PAYLOADS_PAST_END;
            continue;
        }
        // The buffer only grows and may hold older bytes past this sample, so sample.size, not
        // payload.size(), bounds the read and the NAL check.
        if (payload.size() < sample.size) payload.resize(sample.size);
        if (std::fread(payload.data(), 1, sample.size, file) != sample.size) return BlockDamage::PAYLOADS_PAST_END;
        if (!NalLengthsFill(payload.data(), sample.size)) return BlockDamage::NAL_LENGTHS;
    }
    return BlockDamage::NONE;
}

}  // namespace

bool NamesTrackRecord(const BhdStreamInfo& info, std::uint32_t track) {
    return track < BHD_MAX_TRACKS && info.tracks[track].boxOffset != 0;
}

bool DeclaresTrack(const BhdStreamInfo& info, std::uint32_t track) {
    // The limit is tested again because trackCount alone does not keep the index inside the tracks
    // array.
    return NamesTrackRecord(info, track) || (track < BHD_MAX_TRACKS && track < info.trackCount);
}

BlockDamage CheckFrameBlock(std::FILE* file, std::uint64_t fileEnd, const BhdStreamInfo& info, std::uint32_t offset,
                            FrameBlock& block, std::vector<std::uint8_t>& payload) {
    const BlockDamage damage = ReadFrameBlock(file, fileEnd, offset, info.trackBits, block);
    return damage == BlockDamage::NONE ? CheckPayloads(file, info, block, payload) : damage;
}

BlockDamage CheckFrameBlockWithout(std::FILE* file, std::uint64_t fileEnd, const BhdStreamInfo& info, std::uint32_t offset,
                                   std::uint32_t count, FrameBlock& block, std::vector<std::uint8_t>& payload) {
    const BlockDamage damage = ReadFrameBlockWithout(file, fileEnd, offset, count, info.trackBits, block);
    return damage == BlockDamage::NONE ? CheckPayloads(file, info, block, payload) : damage;
}

}  // namespace quillon

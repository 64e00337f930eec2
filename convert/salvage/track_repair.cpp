/*
 * Goes through a recording's track records and mends or retires those a conversion could not use.
 * RepairTracks decides for each record, asking TrackUsable first and handing video, or a record
 * without its header, to RepairVideo. That one collects an SPS and a PPS through ForEachNalUnit,
 * which passes over damaged blocks, and rebuilds the record from them. TrackUsable then judges the
 * mended record by the same test as one that was read intact.
 */
#include "convert/salvage/track_repair.h"

#include <algorithm>
#include <optional>

#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/h264/parameter_sets.h"
#include "convert/salvage/block_check.h"
#include "convert/salvage/salvage_plan.h"
#include "convert/video_description.h"
#include "convert/video_track_copier.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

// Four zero bytes count as a lost header; a single nonzero byte makes it present. The record's
// kind is not looked at.
bool HeaderLost(const BhdTrackInfo& track) {
    return std::all_of(track.handlerType, track.handlerType + 4, [](char c) { return c == 0; });
}

// Calls `visit(nal, length)` for every NAL unit of track t in the blocks the plan converts,
// until it returns false. False when a payload of the track is not NAL units.
template <class Visit>
bool ForEachNalUnit(std::FILE* file, const SalvagePlan& plan, std::uint32_t t, std::uint64_t fileEnd, Visit visit) {
    FrameBlock block;
    std::vector<std::uint8_t> buffer;
    bool nalUnits = true, going = true;
    for (const PlannedBlock& planned : plan.blocks) {
        if (!going || !nalUnits) break;
        // The plan's verdict comes first, which spares reading a block already known to be
        // damaged. Either failure skips this block alone, and the walk goes on.
        if (planned.damage != BlockDamage::NONE ||
            ReadPlannedBlock(file, fileEnd, planned, plan.trackBits, block) != BlockDamage::NONE)
            continue;
        ReadBlockPayloads(file, block, buffer, [&](const BlockSample& sample, const std::uint8_t* data) {
            if (sample.track != t) return true;
            // The assignment is also the callback's result, and nalUnits then ends the loop over
            // the blocks.
            if (!NalLengthsFill(data, sample.size)) return nalUnits = false;
            for (std::uint32_t p = 0; p < sample.size && going;) {
                const std::uint32_t length = ReadBe32(data + p);
                if ((data[p + NAL_LENGTH_SIZE] & 0x80) != 0) return nalUnits = false;  // forbidden_zero_bit
                going = visit(data + p + NAL_LENGTH_SIZE, length);
                // A 3-byte NAL unit at p = 0 puts the next length at 4 + 3 = 7. The NalLengthsFill
                // check above is what lets p advance without a bounds test here.
                p += std::uint32_t(NAL_LENGTH_SIZE) + length;
            }
            return going;
        });
    }
    return nalUnits;
}

bool RepairVideo(std::FILE* file, const SalvagePlan& plan, std::uint32_t t, std::uint64_t fileEnd, BhdTrackInfo& track) {
    std::optional<std::vector<std::uint8_t>> sps, pps;
    const bool nalUnits = ForEachNalUnit(file, plan, t, fileEnd, [&](const std::uint8_t* nal, std::uint32_t length) {
        const std::uint8_t type = NalType(nal[0]);
        // The sets are copied because `nal` points into block data that is read anew for the next
        // block. Once both are held, the visitor returns false and the rest of the recording is
        // not read.
        if (type == NAL_SPS && !sps) sps.emplace(nal, nal + length);
        if (type == NAL_PPS && !pps) pps.emplace(nal, nal + length);
        return !(sps && pps);
    });
    // nalUnits is also true when no payload was visited, so a track without data is refused for
    // its missing sets.
    if (!nalUnits || !sps || !pps) return false;
    const auto parsed = h264::ParseSequenceParameterSet(sps->data(), sps->size());
    std::vector<std::uint8_t> record;
    // The capacity test must precede the copy into the fixed-size config array. Up to here the
    // track is unchanged.
    if (!parsed || !BuildStoredAvcRecord(*sps, *pps, record) || record.size() > BHD_CONFIG_CAPACITY) return false;
    std::copy(record.begin(), record.end(), track.config);
    track.configLength = std::uint32_t(record.size());
    // Without the clamp a width of 65536 would wrap to 0.
    track.width = std::uint16_t(std::min<std::uint32_t>(parsed->width, UINT16_MAX));
    track.height = std::uint16_t(std::min<std::uint32_t>(parsed->height, UINT16_MAX));
    // Stored timing that gives a frame duration is left alone. Otherwise a frame lasts two SPS
    // ticks: 1 unit at a time scale of 50 becomes 2/50 s, or 25 frames a second. The upper limit
    // keeps the doubling within 32 bits.
    if (VideoTrackCopier::FrameDuration(track.sampleDuration, track.timescale) == 0 && parsed->unitsInTick > 0 &&
        parsed->unitsInTick <= UINT32_MAX / 2) {
        track.timescale = parsed->timeScale;
        track.sampleDuration = 2 * parsed->unitsInTick;
    }
    track.kind = BHD_TRACK_VIDEO;
    return TrackUsable(track);
}

}  // namespace

bool TrackUsable(const BhdTrackInfo& track) {
    if (track.kind == BHD_TRACK_AUDIO) return track.sampleRate > 0 && track.sampleDuration > 0;
    if (track.kind != BHD_TRACK_VIDEO) return true;
    std::string error;
    return DescribeVideo(std::span(track.config, track.configLength), track.width, track.height, error).has_value() &&
           VideoTrackCopier::FrameDuration(track.sampleDuration, track.timescale) > 0;
}

std::vector<std::uint32_t> RepairTracks(std::FILE* file, const SalvagePlan& plan, BhdStreamInfo& info) {
    std::vector<std::uint32_t> changed;
    const std::int64_t size = FileSize(file);
    // A negative size becomes 0 rather than a huge unsigned end.
    const std::uint64_t fileEnd = size > 0 ? std::uint64_t(size) : 0;
    for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t) {
        BhdTrackInfo& track = info.tracks[t];
        if (track.boxOffset == 0 && DeclaresTrack(info, t)) {
            changed.push_back(t);  // counted by the header, its record lost: its samples are read past
            continue;
        }
        // TrackUsable accepts a record of kind NONE, so one that merely lost its header has to be
        // singled out here to get its try as video.
        const bool unknown = track.kind == BHD_TRACK_NONE && HeaderLost(track);
        if (track.boxOffset == 0 || (TrackUsable(track) && !unknown)) continue;
        if ((track.kind == BHD_TRACK_VIDEO || HeaderLost(track)) && RepairVideo(file, plan, t, fileEnd, track)) {
            changed.push_back(t);
            continue;
        }
        // This also catches a RepairVideo that failed after setting the kind to video. A record
        // that was NONE and stayed so is not reported as changed.
        if (track.kind != BHD_TRACK_NONE) {
            track.kind = BHD_TRACK_NONE;
            changed.push_back(t);
        }
    }
    return changed;
}

}  // namespace quillon

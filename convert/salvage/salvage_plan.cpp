#include "convert/salvage/salvage_plan.h"

#include <algorithm>
#include <cmath>

#include "convert/salvage/block_scan.h"
#include "convert/salvage/track_repair.h"
#include "platform/file_io.h"

namespace quillon {
namespace {

constexpr std::uint32_t BOX_HEADER_SIZE = 8;
// Blocks looked at for each candidate number of track bits, within this much frame data.
constexpr std::size_t TRACK_BITS_SAMPLE = 16;
constexpr std::uint64_t TRACK_BITS_WINDOW = 64 << 20;

struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The frame data of the first recording in the file.
Range FrameData(const BhdStreamInfo& info, std::uint64_t fileEnd) {
    std::uint64_t end = std::min(fileEnd, std::uint64_t(info.bfdtOffset) + info.bfdtSize);
    if (info.nextRecordingOffset > info.bfdtOffset) end = std::min<std::uint64_t>(end, info.nextRecordingOffset);
    return {std::uint64_t(info.bfdtOffset) + BOX_HEADER_SIZE, end};
}

bool IsFrameBlockShape(BlockDamage damage) {
    return damage == BlockDamage::NONE || damage == BlockDamage::UNKNOWN_TRACK || damage == BlockDamage::NAL_LENGTHS;
}

// The recording time a block holds, by the frames of the first audio track; 0 without one.
double BlockSeconds(const BhdStreamInfo& info, const FrameBlock& block) {
    for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t) {
        const BhdTrackInfo& track = info.tracks[t];
        if (track.kind != BHD_TRACK_AUDIO || track.sampleRate == 0) continue;
        const auto frames = std::count_if(block.samples.begin(), block.samples.end(),
                                          [&](const BlockSample& sample) { return sample.track == t; });
        return double(frames) * track.sampleDuration / track.sampleRate;
    }
    return 0;
}

bool AllZero(std::FILE* file, std::uint64_t from, std::uint64_t to) {
    std::uint8_t chunk[4096];
    if (!SeekFile(file, from)) return false;
    while (from < to) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(sizeof chunk, to - from));
        if (std::fread(chunk, 1, wanted, file) != wanted) return false;
        if (std::any_of(chunk, chunk + wanted, [](std::uint8_t b) { return b != 0; })) return false;
        from += wanted;
    }
    return true;
}

class Planner {
public:
    Planner(std::FILE* file, const BhdStreamInfo& info, std::uint64_t fileEnd)
        : file_(file), info_(info), fileEnd_(fileEnd), data_(FrameData(info, fileEnd)) {}

    SalvagePlan Plan(std::int32_t indexResult);

private:
    std::uint32_t LearnTrackBits();
    bool ReadIndexBlocks(std::vector<PlannedBlock>& anchors);
    // `accounted`: the index names the blocks on both sides as neighbours, so nothing is missing here.
    void ScanStretch(std::uint64_t from, std::uint64_t to, bool accounted);
    void NoteGap(std::uint64_t from, std::uint64_t to, bool accounted);
    bool RebuildBlock(std::uint64_t from, std::uint64_t to);
    void EstimateGaps();
    // The first damaged index entry at or after `offset`, by offset.
    std::vector<IndexDamage>::const_iterator DamagedFrom(std::uint64_t offset) const {
        return std::lower_bound(byOffset_.begin(), byOffset_.end(), offset,
                                [](const IndexDamage& d, std::uint64_t at) { return d.offset < at; });
    }

    std::FILE* file_;
    BhdStreamInfo info_;  // with the track bits the plan uses
    std::uint64_t fileEnd_;
    Range data_;
    SalvagePlan plan_;
    FrameBlock block_;
    std::vector<std::uint8_t> payload_;
    std::vector<std::pair<std::size_t, std::uint64_t>> unnamedGaps_;  // plan block, bytes
    std::vector<IndexDamage> byOffset_;  // plan_.indexDamage sorted by offset
    std::size_t foundUnnamed_ = 0;  // whole blocks that the scan found and no index entry names
};

// Without a usable index, the number that fits the most blocks; the "spix"
// header's own, when it gives one, unless another fits more. Which candidates
// read as blocks does not depend on it (only whole payloads do), so one scan
// finds the blocks that every candidate is tried on.
std::uint32_t Planner::LearnTrackBits() {
    std::vector<std::uint32_t> offsets;
    const std::uint64_t end = std::min(data_.end, data_.begin + TRACK_BITS_WINDOW);
    ScanForBlocks(file_, data_.begin, end, [&](std::uint32_t offset) -> std::uint64_t {
        if (ReadFrameBlock(file_, end, offset, 0, block_) != BlockDamage::NONE) return 0;
        offsets.push_back(offset);
        return offsets.size() == TRACK_BITS_SAMPLE ? UINT64_MAX : block_.payloadEnd;
    });
    BhdStreamInfo trial = info_;
    const auto whole = [&](std::uint32_t bits) {
        trial.trackBits = bits;
        return std::count_if(offsets.begin(), offsets.end(), [&](std::uint32_t offset) {
            return CheckFrameBlock(file_, end, trial, offset, block_, payload_) == BlockDamage::NONE;
        });
    };
    std::uint32_t best = std::min(info_.trackBits, BHD_MAX_TRACK_BITS);
    auto bestWhole = whole(best);
    for (std::uint32_t bits = 0; bits <= BHD_MAX_TRACK_BITS && !offsets.empty(); ++bits) {
        const auto fitted = whole(bits);
        if (fitted > bestWhole) best = bits, bestWhole = fitted;
    }
    return best;
}

// The index's blocks that can be read whole, when they lie in the frame data
// in file order; false when they do not, and only the index is followed.
bool Planner::ReadIndexBlocks(std::vector<PlannedBlock>& anchors) {
    bool inFileOrder = true;
    std::uint64_t lastEnd = data_.begin;
    for (std::size_t j = 0; j < info_.index.size(); ++j) {
        const std::uint32_t offset = info_.index[j].blockOffset;
        const BlockDamage damage = CheckFrameBlock(file_, fileEnd_, info_, offset, block_, payload_);
        if (damage != BlockDamage::NONE) {
            const bool outside = offset < data_.begin || (offset >= data_.end && offset < fileEnd_);
            plan_.indexDamage.push_back({std::int64_t(j), offset, outside ? BlockDamage::OUTSIDE_FRAME_DATA : damage});
            continue;
        }
        if (offset < lastEnd || block_.payloadEnd > data_.end) inFileOrder = false;
        lastEnd = block_.payloadEnd;
        anchors.push_back({offset, std::int64_t(j), BlockDamage::NONE});
    }
    byOffset_ = plan_.indexDamage;
    std::stable_sort(byOffset_.begin(), byOffset_.end(), [](const IndexDamage& a, const IndexDamage& b) { return a.offset < b.offset; });
    return inFileOrder;
}

// A block whose header alone was zeroed: its entries are the only ones whose
// payloads, right after them, end exactly where the next block starts.
bool Planner::RebuildBlock(std::uint64_t from, std::uint64_t to) {
    std::uint8_t header[BLOCK_HEADER_SIZE];
    if (to - from < BLOCK_HEADER_SIZE + SAMPLE_ENTRY_SIZE || !SeekFile(file_, from) ||
        std::fread(header, 1, sizeof header, file_) != sizeof header ||
        std::any_of(header, header + sizeof header, [](std::uint8_t b) { return b != 0; }))
        return false;
    std::uint8_t entries[MAX_SAMPLE_ENTRIES * SAMPLE_ENTRY_SIZE];
    const std::size_t got = std::fread(entries, 1, std::size_t(std::min<std::uint64_t>(sizeof entries, to - from - sizeof header)), file_);
    std::uint64_t end = from + BLOCK_HEADER_SIZE;
    for (std::uint32_t count = 1; SAMPLE_ENTRY_SIZE * count <= got && end < to; ++count) {
        const BlockSample sample = DecodeSampleEntry(entries + SAMPLE_ENTRY_SIZE * (count - 1), info_.trackBits);
        if (sample.size == 0) return false;  // zeros, not an entry
        end += SAMPLE_ENTRY_SIZE + sample.size;
        if (end != to) continue;
        if (CheckFrameBlockWithout(file_, to, info_, std::uint32_t(from), count, block_, payload_) != BlockDamage::NONE) return false;
        PlannedBlock rebuilt{std::uint32_t(from), NOT_FROM_INDEX, BlockDamage::NONE};
        if (const auto it = DamagedFrom(from); it != byOffset_.end() && it->offset == from) rebuilt.indexEntry = it->indexEntry;
        rebuilt.rebuiltEntries = count;
        plan_.blocks.push_back(rebuilt);
        return true;
    }
    return false;
}

void Planner::NoteGap(std::uint64_t from, std::uint64_t to, bool accounted) {
    if (to <= from || RebuildBlock(from, to)) return;
    PlannedBlock gap{std::uint32_t(from), NOT_FROM_INDEX, BlockDamage::UNRECOGNISED_DATA};
    for (auto it = DamagedFrom(from); it != byOffset_.end() && it->offset < to; ++it) {
        if (gap.blocksLost++ == 0) gap.indexEntry = it->indexEntry, gap.damage = it->damage, gap.offset = it->offset;
    }
    // Bytes between blocks that the index names as neighbours, and zeros that
    // no index entry points into, are padding, not a lost block.
    if (gap.blocksLost == 0 && (accounted || to - from < BLOCK_HEADER_SIZE || AllZero(file_, from, to))) return;
    if (gap.blocksLost == 0) unnamedGaps_.push_back({plan_.blocks.size(), to - from});
    plan_.blocks.push_back(gap);
}

void Planner::ScanStretch(std::uint64_t from, std::uint64_t to, bool accounted) {
    std::uint64_t expected = from;  // where the next block would start if nothing were lost
    ScanForBlocks(file_, from, to, [&](std::uint32_t offset) -> std::uint64_t {
        const BlockDamage damage = CheckFrameBlock(file_, to, info_, offset, block_, payload_);
        if (!IsFrameBlockShape(damage)) return 0;
        NoteGap(expected, offset, accounted);
        PlannedBlock found{offset, NOT_FROM_INDEX, damage};
        if (const auto it = DamagedFrom(offset); it != byOffset_.end() && it->offset == offset) found.indexEntry = it->indexEntry;
        if (damage == BlockDamage::NONE) {
            plan_.scanned = true;
            foundUnnamed_ += found.indexEntry == NOT_FROM_INDEX;
        } else {
            found.blocksLost = 1;
            found.secondsLost = BlockSeconds(info_, block_);  // its entries say what it held
        }
        plan_.blocks.push_back(found);
        expected = block_.payloadEnd;
        return block_.payloadEnd;
    });
    NoteGap(expected, to, accounted);
}

void Planner::EstimateGaps() {
    // Index entries past the end of the data were cut off, unless the scan
    // found as many blocks that the index does not name: then it named them wrongly.
    std::size_t pastEnd = 0;
    for (const IndexDamage& damaged : plan_.indexDamage) pastEnd += damaged.offset >= data_.end;
    if (pastEnd > foundUnnamed_) {
        if (plan_.blocks.empty() || plan_.blocks.back().damage == BlockDamage::NONE) {
            const IndexDamage& first = *DamagedFrom(data_.end);
            plan_.blocks.push_back({first.offset, first.indexEntry, first.damage});
        }
        plan_.blocks.back().blocksLost += pastEnd - foundUnnamed_;
    }

    // A lost block is taken to hold what an average block holds; blocks
    // without audio (a recording's last slices) would make the time too short.
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::size_t whole = 0, timed = 0;
    for (const PlannedBlock& planned : plan_.blocks) {
        if (planned.damage != BlockDamage::NONE ||
            ReadPlannedBlock(file_, fileEnd_, planned, info_.trackBits, block_) != BlockDamage::NONE)
            continue;
        const double blockSeconds = BlockSeconds(info_, block_);
        seconds += blockSeconds;
        timed += blockSeconds > 0;
        bytes += block_.payloadEnd - planned.offset;
        ++whole;
    }
    if (whole == 0) return;
    const double blockBytes = double(bytes) / double(whole);
    for (const auto& [at, gapBytes] : unnamedGaps_)
        plan_.blocks[at].blocksLost = std::max<std::size_t>(1, std::size_t(std::lround(double(gapBytes) / blockBytes)));
    if (timed == 0) return;
    for (PlannedBlock& planned : plan_.blocks)
        if (planned.damage != BlockDamage::NONE && planned.secondsLost == 0)
            planned.secondsLost = double(planned.blocksLost) * seconds / double(timed);
}

SalvagePlan Planner::Plan(std::int32_t indexResult) {
    plan_.nextRecordingOffset = info_.nextRecordingOffset;
    // Without a sound index the track bits of the sample entries may be unknown or wrong.
    if (indexResult != BHD_OK) info_.trackBits = LearnTrackBits();
    plan_.trackBits = info_.trackBits;

    std::vector<PlannedBlock> anchors;
    if (!ReadIndexBlocks(anchors)) {
        for (const PlannedBlock& anchor : anchors) plan_.blocks.push_back(anchor);
        for (const IndexDamage& damaged : plan_.indexDamage)
            plan_.blocks.push_back({damaged.offset, damaged.indexEntry, damaged.damage, 1});
        std::stable_sort(plan_.blocks.begin(), plan_.blocks.end(),
                         [](const PlannedBlock& a, const PlannedBlock& b) { return a.indexEntry < b.indexEntry; });
        EstimateGaps();
        return plan_;
    }
    std::uint64_t cursor = data_.begin;
    std::int64_t previousEntry = -1;
    for (const PlannedBlock& anchor : anchors) {
        ScanStretch(cursor, anchor.offset, anchor.indexEntry == previousEntry + 1);
        plan_.blocks.push_back(anchor);
        ReadFrameBlock(file_, fileEnd_, anchor.offset, info_.trackBits, block_);
        cursor = block_.payloadEnd;
        previousEntry = anchor.indexEntry;
    }
    ScanStretch(cursor, data_.end, !anchors.empty() && previousEntry + 1 == std::int64_t(info_.index.size()));
    EstimateGaps();
    return plan_;
}

}  // namespace

BlockDamage ReadPlannedBlock(std::FILE* file, std::uint64_t fileEnd, const PlannedBlock& planned, std::uint32_t trackBits,
                             FrameBlock& block) {
    return planned.rebuiltEntries > 0 ? ReadFrameBlockWithout(file, fileEnd, planned.offset, planned.rebuiltEntries, trackBits, block)
                                      : ReadFrameBlock(file, fileEnd, planned.offset, trackBits, block);
}

std::size_t SalvagePlan::Recovered() const {
    return std::size_t(std::count_if(blocks.begin(), blocks.end(),
                                     [](const PlannedBlock& b) { return b.damage == BlockDamage::NONE; }));
}

std::size_t SalvagePlan::Rebuilt() const {
    return std::size_t(std::count_if(blocks.begin(), blocks.end(), [](const PlannedBlock& b) { return b.rebuiltEntries > 0; }));
}

std::size_t SalvagePlan::Lost() const {
    std::size_t lost = 0;
    for (const PlannedBlock& b : blocks) lost += b.blocksLost;
    return lost;
}

double EstimateVideoSecondsLost(const VideoFrameCounts& counts, double frameSeconds) {
    const double framesPerBlock = counts.blocksConverted ? double(counts.seen) / double(counts.blocksConverted) : 0;
    return (double(counts.seen - counts.kept) + framesPerBlock * double(counts.blocksLost)) * frameSeconds;
}

bool TracksSalvageable(std::int32_t tracksResult) {
    return tracksResult == BHD_OK || tracksResult == BHD_BAD_DESCRIPTION || tracksResult == BHD_BAD_CONFIG;
}

SalvagePlan PlanSalvage(std::FILE* file, BhdStreamInfo& info, std::int32_t tracksResult, std::int32_t indexResult) {
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0) return {};
    SalvagePlan plan = Planner(file, info, std::uint64_t(fileSize)).Plan(indexResult);
    if (tracksResult == BHD_OK) return plan;
    // The blocks are planned again with the mended kinds: only video payloads are checked as NAL units.
    std::vector<std::uint32_t> repaired = RepairTracks(file, plan, info);
    if (repaired.empty()) return plan;
    plan = Planner(file, info, std::uint64_t(fileSize)).Plan(indexResult);
    plan.tracksRepaired = std::move(repaired);
    return plan;
}

bool FrameDataHoldsBlocks(std::FILE* file, const BhdStreamInfo& info) {
    const std::int64_t fileSize = FileSize(file);
    if (fileSize < 0) return false;
    const Range data = FrameData(info, std::uint64_t(fileSize));
    FrameBlock block;
    std::vector<std::uint8_t> payload;
    bool found = false;
    ScanForBlocks(file, data.begin, data.end, [&](std::uint32_t offset) -> std::uint64_t {
        if (CheckFrameBlock(file, data.end, info, offset, block, payload) != BlockDamage::NONE) return 0;
        found = true;
        return UINT64_MAX;
    });
    return found;
}

}  // namespace quillon

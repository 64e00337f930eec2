/*
 * Inspects a recording by planning its salvage and then walking the planned blocks, without
 * writing any output. InspectRecording reads the file header, the tracks and the index into one
 * BhdStreamInfo, and PlanSalvage works from that and from their results. The plan feeds the Note
 * functions, which list the problems, and CountSamples, which fills in the totals. The track
 * reports must be in place before CountSamples runs, as it adds to them. Each video track has a
 * VideoTally, in which the sampler groups NAL units into pictures and the VideoRestart judges
 * which of them are kept.
 */
#include "convert/inspect/recording_inspection.h"

#include <algorithm>
#include <optional>

#include "convert/bhd_reader_english.h"
#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/h264/picture_sampler.h"
#include "convert/salvage/salvage_plan.h"
#include "convert/salvage/video_restart.h"
#include "platform/file_io.h"
#include "platform/system_error.h"

namespace quillon {
namespace {

// The parameter sets of a track's record; none when it cannot be read.
h264::DecoderConfig DecoderConfigOf(const BhdTrackInfo& track) {
    // The error text is dropped: a record that cannot be read gives an empty configuration, and
    // counting goes on with that.
    std::string error;
    return h264::ReadDecoderConfig({track.config, track.configLength}, error).value_or(h264::DecoderConfig{});
}

// Counts the samples of one video track as the conversion cuts them, and
// which of them a salvaged conversion keeps (see VideoRestart).
struct VideoTally {
    explicit VideoTally(const BhdTrackInfo& track) : sampler(DecoderConfigOf(track)) {}

    void StartBlock() { restart.StartBlock(); }
    // Whether units were already waiting is noted before this one is counted. The restart must
    // hear of the unit before Count asks it for a verdict on the finished picture.
    void AddNalUnit(const std::uint8_t* nal, std::uint32_t length) {
        const bool heldBefore = held > 0;
        ++held;
        const auto sample = sampler.Add(nal, length);
        restart.NalUnit(heldBefore, sample.has_value());
        Count(sample);
    }
    // Closes and judges the picture in progress before the restart is told of the gap, so that
    // units from either side of the gap are not counted as one picture.
    void Gap() {
        Count(sampler.Finish(), restart.GapCutsPicture());
        restart.Gap();
    }
    // Without this the picture still held after the last block would not be counted.
    void Finish() { Count(sampler.Finish()); }

    h264::PictureSampler sampler;
    VideoRestart restart;
    std::size_t held = 0;  // NAL units not yet in a sample
    std::uint64_t samples = 0;
    std::uint64_t kept = 0;

private:
    void Count(const std::optional<h264::PictureSample>& sample, bool cutByGap = false) {
        if (!sample) return;
        // With 5 units held, a sample of 4 leaves 1 for the next picture. Trailing units leave the
        // sampler too, so this comes before the return below.
        held -= sample->nalUnits;
        if (sample->trailing) return;  // NAL units after the last picture: no picture of their own
        ++samples;
        // Adds 1 for a kept picture and 0 otherwise, so `kept` never exceeds `samples`.
        kept += restart.Judge(*sample, cutByGap) == VideoRestart::Verdict::KEEP;
    }
};

// Fills in what the track description alone can tell; CountSamples adds samples, bytes and seconds
// later.
TrackReport DescribeTrack(const BhdTrackInfo& track, std::uint32_t record) {
    TrackReport report;
    report.record = record;
    // Takes exactly four characters, so the handler type needs no terminator.
    report.handler.assign(track.handlerType, 4);
    report.kind = track.kind;
    report.timescale = track.timescale;
    report.sampleDuration = track.sampleDuration;
    if (track.kind == BHD_TRACK_VIDEO) {
        report.width = track.width;
        report.height = track.height;
        report.hasAvcDetails = ReadAvcDetails(track.config, track.configLength, report.avc);
        // A timescale of 90000 and a duration of 3000 give 30 frames per second; a duration of 0
        // leaves the rate at 0.
        if (track.sampleDuration > 0) report.frameRate = double(track.timescale) / track.sampleDuration;
    } else if (track.kind == BHD_TRACK_AUDIO) {
        report.sampleRate = track.sampleRate;
        report.hasAacDetails = ReadAudioSpecificConfig(track.config, track.configLength, report.aac);
    }
    return report;
}

// Video durations count in timescale ticks, audio durations in samples at the sample rate: 300
// video frames of 3000 at 90000 last 10 s, 1500 audio frames of 1024 at 48000 last 32 s. Other
// kinds, and a rate of 0, give 0.
double TrackSeconds(const TrackReport& track) {
    if (track.kind == BHD_TRACK_VIDEO && track.timescale > 0)
        return double(track.samples) * track.sampleDuration / track.timescale;
    if (track.kind == BHD_TRACK_AUDIO && track.sampleRate > 0)
        return double(track.samples) * track.sampleDuration / track.sampleRate;
    return 0;
}

// Entry 7 with a count of 3 reads "frame blocks 7 to 9"; the offset is that of the first block.
std::string BlockPlace(std::int64_t entry, std::size_t count, std::uint32_t offset) {
    std::string where = count > 1 ? "frame blocks " + std::to_string(entry) + " to " + std::to_string(entry + std::int64_t(count) - 1)
                                  : "frame block " + std::to_string(entry);
    return where + " (offset " + std::to_string(offset) + ")";
}

// A run of index entries with the same damage (a cut file's tail) is one
// problem; so is each stretch of frame data that no index entry names.
void NoteDamagedBlocks(const SalvagePlan& plan, RecordingReport& report) {
    // Entries 4, 5 and 6 with the same damage make one problem of 3 blocks; an entry 9 with that
    // damage starts another, since the entry numbers must follow on.
    const auto& damaged = plan.indexDamage;
    for (std::size_t i = 0; i < damaged.size();) {
        std::size_t count = 1;
        while (i + count < damaged.size() && damaged[i + count].damage == damaged[i].damage &&
               damaged[i + count].indexEntry == damaged[i].indexEntry + std::int64_t(count))
            ++count;
        report.problems.push_back({damaged[i].indexEntry, count, damaged[i].offset,
                                   BlockPlace(damaged[i].indexEntry, count, damaged[i].offset) + ": " +
                                       DescribeDamage(damaged[i].damage)});
        i += count;
    }
    // Damaged blocks that the index names were reported above, so only the others are taken here.
    for (const PlannedBlock& block : plan.blocks)
        if (block.damage != BlockDamage::NONE && block.indexEntry == NOT_FROM_INDEX)
            report.problems.push_back({-1, block.blocksLost, block.offset,
                                       "frame data at offset " + std::to_string(block.offset) + ": " + DescribeDamage(block.damage)});
    if (plan.nextRecordingOffset != 0)
        report.problems.push_back({-1, 0, plan.nextRecordingOffset,
                                   "a second recording follows at offset " + std::to_string(plan.nextRecordingOffset) +
                                       "; only the first is converted"});
}

void NoteTrackRepairs(const SalvagePlan& plan, RecordingReport& report) {
    for (const std::uint32_t t : plan.tracksRepaired) {
        // A listed track that still has no kind cannot be converted as anything, which decides
        // between the two texts.
        const bool leftOut = report.info.tracks[t].kind == BHD_TRACK_NONE;
        report.problems.push_back({-1, 0, report.info.tracks[t].boxOffset,
                                   "track " + std::to_string(t) +
                                       (leftOut ? ": its description is lost; --salvage leaves it out"
                                                : ": its description is lost; --salvage takes it from the video's own parameter sets")});
    }
}

void NoteIndexProblems(const SalvagePlan& plan, RecordingReport& report) {
    const BhdStreamInfo& info = report.info;
    // A reader failure is reported in place of the scan, so the index gives at most one problem
    // here.
    if (report.indexResult != BHD_OK)
        report.problems.push_back({-1, 0, info.spixOffset, ReaderProblemInEnglish(info)});
    else if (plan.scanned)
        report.problems.push_back({-1, 0, info.spixOffset, "the index does not name every frame block"});
}

// Walks the blocks a salvaged conversion would convert, as it would.
void CountSamples(std::FILE* file, const SalvagePlan& plan, RecordingReport& report) {
    const BhdStreamInfo& info = report.info;
    // Indexed by track record, as sample entries are; tracks that are not video stay empty.
    std::optional<VideoTally> video[BHD_MAX_TRACKS];
    for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t)
        if (info.tracks[t].kind == BHD_TRACK_VIDEO) video[t].emplace(info.tracks[t]);
    std::uint64_t samples[BHD_MAX_TRACKS] = {}, bytes[BHD_MAX_TRACKS] = {};
    FrameBlock block;
    std::vector<std::uint8_t> buffer;
    for (const PlannedBlock& planned : plan.blocks) {
        // A block already planned as damaged is not read again, and one that fails only now is
        // treated the same way.
        if (planned.damage != BlockDamage::NONE ||
            ReadPlannedBlock(file, report.fileSize, planned, plan.trackBits, block) != BlockDamage::NONE) {
            // The lost block may have held pictures of any video track, so each tally gets the
            // gap.
            for (auto& tally : video)
                if (tally) tally->Gap();
            continue;
        }
        for (auto& tally : video)
            if (tally) tally->StartBlock();
        ReadBlockPayloads(file, block, buffer, [&](const BlockSample& sample, const std::uint8_t* data) {
            ++samples[sample.track];
            bytes[sample.track] += sample.size;
            // For other tracks a payload is one sample, already counted above; a video payload is
            // cut into its NAL units below.
            if (info.tracks[sample.track].kind != BHD_TRACK_VIDEO) return true;
            for (std::uint32_t p = 0; p < sample.size;) {
                const std::uint32_t length = ReadBe32(data + p);
                video[sample.track]->AddNalUnit(data + p + NAL_LENGTH_SIZE, length);
                // Steps over the length field and the unit to the next length.
                p += std::uint32_t(NAL_LENGTH_SIZE) + length;
            }
            return true;
        });
    }

    SalvageEstimate& salvage = report.salvage;
    salvage.scanned = plan.scanned;
    salvage.blocksRecovered = plan.Recovered();
    salvage.blocksLost = plan.Lost();
    salvage.possible = salvage.blocksRecovered > 0;
    for (TrackReport& track : report.tracks) {
        std::optional<VideoTally>& tally = video[track.record];
        // Closes the last picture first, since the totals are read right after.
        if (tally) tally->Finish();
        // Video counts pictures, not payloads. The bytes below count whole payloads for each kind
        // of track, NAL length fields included.
        track.samples = tally ? tally->samples : samples[track.record];
        track.bytes = bytes[track.record];
        track.seconds = TrackSeconds(track);
        report.seconds = std::max(report.seconds, track.seconds);
        // The estimate is for video alone, and a timescale of 0 would be divided by below.
        if (!tally || track.timescale == 0) continue;
        salvage.videoFrames += tally->kept;
        salvage.videoSecondsLost += EstimateVideoSecondsLost({tally->samples, tally->kept, salvage.blocksRecovered, salvage.blocksLost},
                                                             double(track.sampleDuration) / track.timescale);
    }
}

}  // namespace

RecordingReport InspectRecording(const std::filesystem::path& path) {
    RecordingReport report;
    BhdStreamInfo& info = report.info;
    const FilePtr file = OpenFileForRead(path);
    if (!file) {
        report.problems.push_back({-1, 0, 0, "cannot open: " + LastErrorText()});
        return report;
    }
    // Borrowed from `file`, which closes it on return; the pointer is cleared before the report is
    // handed out.
    info.file = file.get();
    const std::int64_t size = FileSize(file.get());
    report.fileSize = size > 0 ? std::uint64_t(size) : 0;
    std::int32_t result = ReadFileHeader(info);
    // When the file header fails, its result stands for the tracks too, so one check below reports
    // either failure.
    const std::int32_t tracksResult = result == BHD_OK ? ReadTracks(info) : result;
    if (tracksResult != BHD_OK) {
        report.headerResult = tracksResult;
        report.problems.push_back({-1, 0, 0, ReaderProblemInEnglish(info)});
    }
    // Damaged track descriptions may still be worked around, a damaged file header not.
    if (result == BHD_OK && TracksSalvageable(tracksResult)) {
        report.readable = true;  // a damaged description is among the problems
        report.indexResult = ReadIndex(info);
        const SalvagePlan plan = PlanSalvage(file.get(), info, tracksResult, report.indexResult);
        info.trackBits = plan.trackBits;  // learnt from the blocks when the index has none
        // Records in use need not be consecutive, so each report keeps its record number, by which
        // CountSamples finds its totals.
        for (std::uint32_t t = 0; t < BHD_MAX_TRACKS; ++t)
            if (NamesTrackRecord(info, t)) report.tracks.push_back(DescribeTrack(info.tracks[t], t));
        NoteTrackRepairs(plan, report);
        NoteIndexProblems(plan, report);
        NoteDamagedBlocks(plan, report);
        CountSamples(file.get(), plan, report);
    }
    info.file = nullptr;
    return report;
}

}  // namespace quillon

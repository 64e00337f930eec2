/*
 * Collects the index of one track chunk by chunk and serialises it as the boxes of its sample
 * table. A caller opens a chunk, adds samples to it, may then replace the composition offsets or
 * move the chunks, and writes the boxes last. Durations and offsets are held as runs of equal
 * neighbours, while running totals kept by Add give the media duration, the composition end and
 * the shift without another pass.
 */
#include "convert/mp4/sample_table.h"

#include <algorithm>

namespace quillon::mp4 {
namespace {

// Durations 1024, 1024, 1024, 960 become the runs {3, 1024} and {1, 960}.
template <typename Runs, typename Value>
void ExtendRuns(Runs& runs, Value value) {
    if (!runs.empty() && runs.back().value == value)
        ++runs.back().count;
    else
        runs.push_back({1, value});
}

}  // namespace

void SampleTable::StartChunk(std::uint64_t fileOffset) { chunks_.push_back({fileOffset, 0}); }

void SampleTable::Add(std::uint32_t size, const SampleTiming& timing) {
    sizes_.push_back(size);
    ExtendRuns(durations_, timing.duration);
    ExtendRuns(offsets_, timing.compositionOffset);
    // The size is already stored, so SampleCount() is this sample's 1-based number.
    if (timing.sync) syncSamples_.push_back(SampleCount());
    ++chunks_.back().samples;
    // Must come before mediaDuration_ grows, as it is still this sample's decoding time: at 3000,
    // with offset 6000 and duration 3000, the sample ends at 12000. The maximum is kept because
    // the sample decoded last need not be shown last.
    compositionEnd_ = std::max(compositionEnd_, std::int64_t(mediaDuration_) + timing.compositionOffset + timing.duration);
    mediaDuration_ += timing.duration;
    smallestOffset_ = std::min(smallestOffset_, timing.compositionOffset);
    anyOffset_ |= timing.compositionOffset != 0;
}

void SampleTable::MoveChunks(std::uint64_t distance) {
    for (Chunk& chunk : chunks_) chunk.offset += distance;
}

bool SampleTable::SetCompositionOffsets(std::span<const std::int32_t> offsets) {
    if (offsets.size() != sizes_.size()) return false;
    offsets_.clear();
    smallestOffset_ = 0;
    anyOffset_ = false;
    compositionEnd_ = 0;
    std::int64_t decodingTime = 0;
    auto offset = offsets.begin();
    // The run counts add up to the number of sizes, so after the check above `offset` stays within
    // the span.
    for (const Run& run : durations_) {
        for (std::uint32_t i = 0; i < run.count; ++i, ++offset) {
            ExtendRuns(offsets_, *offset);
            smallestOffset_ = std::min(smallestOffset_, *offset);
            anyOffset_ |= *offset != 0;
            compositionEnd_ = std::max(compositionEnd_, decodingTime + *offset + run.value);
            decodingTime += run.value;
        }
    }
    return true;
}

// A sample counts wholly in the second its decoding starts in. At timescale 48000 with durations
// of 1024, sample 46 (from 0) starts at 47104 and sample 47 at 48128, so the first second holds 47
// samples.
Bitrates SampleTable::MeasureBitrates(std::uint32_t timescale) const {
    Bitrates rates;
    if (timescale == 0) return rates;
    std::uint64_t total = 0, second = 0, bytesInSecond = 0, largestSecond = 0, time = 0;
    std::size_t sample = 0;
    for (const Run& run : durations_) {
        for (std::uint32_t i = 0; i < run.count; ++i, ++sample, time += run.value) {
            const std::uint32_t size = sizes_[sample];
            rates.largestSample = std::max(rates.largestSample, size);
            total += size;
            if (time / timescale != second) {
                second = time / timescale;
                bytesInSecond = 0;
            }
            bytesInSecond += size;
            largestSecond = std::max(largestSecond, bytesInSecond);
        }
    }
    rates.maximum = std::uint32_t(std::min<std::uint64_t>(largestSecond * 8, UINT32_MAX));
    if (mediaDuration_ > 0)
        rates.average = std::uint32_t(std::min<std::uint64_t>(total * 8 * timescale / mediaDuration_, UINT32_MAX));
    return rates;
}

void SampleTable::WriteBoxes(BoxBuffer& out) const {
    WriteDecodingTimes(out);
    if (anyOffset_) WriteCompositionOffsets(out);
    // Without stss readers take every sample as sync, so a track with samples but no sync ones
    // still gets the box, with no entries.
    if (syncSamples_.size() != sizes_.size()) WriteSyncSamples(out);
    WriteSampleToChunk(out);
    WriteSampleSizes(out);
    WriteChunkOffsets(out);
}

void SampleTable::WriteDecodingTimes(BoxBuffer& out) const {
    BoxScope box(out, "stts", 0, 0);
    out.Put32(std::uint32_t(durations_.size()));
    for (const Run& run : durations_) {
        out.Put32(run.count);
        out.Put32(run.value);
    }
}

void SampleTable::WriteCompositionOffsets(BoxBuffer& out) const {
    // Version 0 holds unsigned offsets; negative ones are shifted up, and the edit list shifts them back.
    BoxScope box(out, "ctts", 0, 0);
    out.Put32(std::uint32_t(offsets_.size()));
    for (const SignedRun& run : offsets_) {
        out.Put32(run.count);
        // Offsets -3000, 0 and 3000 are stored as 0, 3000 and 6000.
        out.Put32(std::uint32_t(std::int64_t(run.value) + CompositionShift()));
    }
}

void SampleTable::WriteSyncSamples(BoxBuffer& out) const {
    BoxScope box(out, "stss", 0, 0);
    out.Put32(std::uint32_t(syncSamples_.size()));
    for (std::uint32_t number : syncSamples_) out.Put32(number);
}

void SampleTable::WriteSampleToChunk(BoxBuffer& out) const {
    // One entry where the number of samples per chunk changes.
    const auto changesAt = [&](std::size_t c) { return c == 0 || chunks_[c].samples != chunks_[c - 1].samples; };
    // Counted beforehand because the count precedes the entries. Chunks of 3, 3, 2 and 3 samples
    // give entries at chunks 1, 3 and 4.
    std::uint32_t entries = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) entries += changesAt(c);
    BoxScope box(out, "stsc", 0, 0);
    out.Put32(entries);
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        if (!changesAt(c)) continue;
        out.Put32(std::uint32_t(c + 1));
        out.Put32(chunks_[c].samples);
        out.Put32(1);  // the one sample description
    }
}

void SampleTable::WriteSampleSizes(BoxBuffer& out) const {
    BoxScope box(out, "stsz", 0, 0);
    const bool oneSize = !sizes_.empty() && std::all_of(sizes_.begin(), sizes_.end(), [&](std::uint32_t s) { return s == sizes_[0]; });
    out.Put32(oneSize ? sizes_[0] : 0);
    out.Put32(SampleCount());
    if (!oneSize)
        for (std::uint32_t size : sizes_) out.Put32(size);
}

void SampleTable::WriteChunkOffsets(BoxBuffer& out) const {
    // A box has one entry width, so a single offset past 32 bits widens them all. MoveChunks can
    // tip this choice and so change the size of the box.
    const bool wide = std::any_of(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.offset > UINT32_MAX; });
    BoxScope box(out, wide ? "co64" : "stco", 0, 0);
    out.Put32(std::uint32_t(chunks_.size()));
    for (const Chunk& chunk : chunks_) {
        if (wide)
            out.Put64(chunk.offset);
        else
            out.Put32(std::uint32_t(chunk.offset));
    }
}

}  // namespace quillon::mp4

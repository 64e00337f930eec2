#pragma once
// The index of one track's samples, kept in the compact form of its boxes
// while samples arrive (a few bytes per sample), and written out as them.
#include <cstdint>
#include <span>
#include <vector>

#include "convert/mp4/box_buffer.h"

namespace quillon::mp4 {

struct SampleTiming {
    std::uint32_t duration = 0;          // in the track's timescale
    std::int32_t compositionOffset = 0;  // presentation time minus decoding time
    bool sync = true;
};

struct Bitrates {
    std::uint32_t largestSample = 0;  // bytes
    std::uint32_t maximum = 0;        // bits per second, over any whole second of decoding time
    std::uint32_t average = 0;        // bits per second
};

class SampleTable {
public:
    // The next samples go to a new chunk that starts at `fileOffset`.
    void StartChunk(std::uint64_t fileOffset);
    // Appends a sample to the current chunk; StartChunk comes first.
    void Add(std::uint32_t size, const SampleTiming& timing);
    // Moves every chunk by `distance` bytes: the data was placed before what comes ahead of it was known.
    void MoveChunks(std::uint64_t distance);

    std::uint32_t SampleCount() const { return std::uint32_t(sizes_.size()); }
    std::uint64_t MediaDuration() const { return mediaDuration_; }
    // Where the last sample to be shown ends, in composition time before any shift.
    std::int64_t CompositionEnd() const { return compositionEnd_; }
    // Composition offsets are stored unsigned: this much is added to every one of them.
    std::uint32_t CompositionShift() const { return smallestOffset_ < 0 ? std::uint32_t(-std::int64_t(smallestOffset_)) : 0; }
    Bitrates MeasureBitrates(std::uint32_t timescale) const;
    // Replaces the composition offsets of every sample, known only once all are added.
    // False, changing nothing, when the count is not the sample count.
    bool SetCompositionOffsets(std::span<const std::int32_t> offsets);

    // stts, ctts (when an offset is not 0), stss (unless every sample is sync), stsc, stsz, stco or co64.
    void WriteBoxes(BoxBuffer& out) const;

private:
    struct Run {
        std::uint32_t count;
        std::uint32_t value;
    };
    struct SignedRun {
        std::uint32_t count;
        std::int32_t value;
    };
    struct Chunk {
        std::uint64_t offset;
        std::uint32_t samples;
    };
    void WriteDecodingTimes(BoxBuffer& out) const;
    void WriteCompositionOffsets(BoxBuffer& out) const;
    void WriteSyncSamples(BoxBuffer& out) const;
    void WriteSampleToChunk(BoxBuffer& out) const;
    void WriteSampleSizes(BoxBuffer& out) const;
    void WriteChunkOffsets(BoxBuffer& out) const;

    std::vector<std::uint32_t> sizes_;
    std::vector<Run> durations_;
    std::vector<SignedRun> offsets_;
    std::vector<std::uint32_t> syncSamples_;  // 1-based sample numbers
    std::vector<Chunk> chunks_;
    std::uint64_t mediaDuration_ = 0;
    std::int64_t compositionEnd_ = 0;
    std::int32_t smallestOffset_ = 0;
    bool anyOffset_ = false;
};

}  // namespace quillon::mp4

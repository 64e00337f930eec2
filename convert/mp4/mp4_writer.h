#pragma once
// Writes an MP4 file of copied samples: ftyp, then mdat with the samples in
// the order they are added, then moov, written by Finish(). A run of samples
// of one track is one chunk. The writer never looks at sample bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/mp4/file_sink.h"
#include "convert/mp4/track.h"

namespace quillon::mp4 {

class Mp4Writer {
public:
    // Writes to `output` from its start; sample bytes are copied from `source`.
    // Both descriptors stay owned by the caller.
    Mp4Writer(int output, int source) : sink_(output, source) {}

    // Tracks are written in the order they are added. Each returns the track's number for AddSample.
    // Video is timed in 1/90000 s, audio in 1/sampleRate s.
    std::size_t AddVideoTrack(std::uint32_t id, std::vector<std::uint8_t> avcC, std::uint16_t width, std::uint16_t height);
    std::size_t AddAudioTrack(std::uint32_t id, std::vector<std::uint8_t> audioSpecificConfig, std::uint32_t sampleRate);
    // Video pixels are hSpacing wide for vSpacing high (a pasp box; the track header's width is stretched by it).
    void SetPixelAspectRatio(std::size_t track, std::uint32_t hSpacing, std::uint32_t vSpacing);
    // The media time that is shown first (an edit list); 0 unless set.
    void SetPresentationStart(std::size_t track, std::uint32_t mediaTime);
    // Replaces the composition offsets of every sample added to a track; false when the count differs.
    bool SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets);

    // Writes ftyp and the start of mdat; after the tracks are added.
    bool Start(std::string& error);
    // A sample made of the given source ranges, in order; no ranges is an empty sample.
    bool AddSample(std::size_t track, std::span<const InputRange> ranges, const SampleTiming& timing, std::string& error);
    // Copies what is pending, closes mdat and writes moov.
    bool Finish(std::string& error);

private:
    FileSink sink_;
    std::vector<Track> tracks_;
    std::uint64_t mediaDataStart_ = 0;
    std::size_t lastTrack_ = SIZE_MAX;  // the track of the chunk being written
};

}  // namespace quillon::mp4

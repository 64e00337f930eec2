#pragma once
// Writes an MP4 file of copied samples. The usual layout is ftyp, then mdat
// with the samples in the order they are added, then moov, written by
// Finish(); a run of samples of one track is one chunk. A planned writer keeps
// where every sample comes from until Finish(), so that the samples can be cut
// and joined, and moov can be written once, before mdat, with its final chunk
// offsets. The writer never looks at sample bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/mp4/file_sink.h"
#include "convert/mp4/movie_plan.h"
#include "convert/mp4/track.h"

namespace quillon::mp4 {

enum class Layout { MOVIE_LAST, MOVIE_FIRST };

// What one track of the finished file holds.
struct TrackSummary {
    std::uint64_t samples = 0;
    double seconds = 0;  // presented
};

struct WriterSettings {
    Layout layout = Layout::MOVIE_LAST;
    // Keeps every sample's place and time until Finish(): what cuts and joins
    // need. A movie-first layout is always planned.
    bool planned = false;
};

// Told how far the copy of the samples has come; false stops it.
using CopyProgress = std::function<bool(std::uint64_t copied, std::uint64_t total)>;

class Mp4Writer {
public:
    // Writes to `output` from its start; sample bytes are copied from `source`.
    // Both descriptors stay owned by the caller.
    Mp4Writer(int output, int source, WriterSettings settings = {});

    // Tracks are written in the order they are added. Each returns the track's number for AddSample.
    // Video is timed in 1/90000 s, audio in 1/sampleRate s.
    std::size_t AddVideoTrack(std::uint32_t id, std::vector<std::uint8_t> avcC, std::uint16_t width, std::uint16_t height);
    std::size_t AddAudioTrack(std::uint32_t id, std::vector<std::uint8_t> audioSpecificConfig, std::uint32_t sampleRate);
    // Video pixels are hSpacing wide for vSpacing high (a pasp box; the track header's width is stretched by it).
    void SetPixelAspectRatio(std::size_t track, std::uint32_t hSpacing, std::uint32_t vSpacing);
    // The media time that is shown first (an edit list); 0 unless set.
    void SetPresentationStart(std::size_t track, std::uint32_t mediaTime);
    // Replaces the composition offsets of every sample added to a track (of a
    // planned writer: since the last EndSegment); false when the count differs.
    bool SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets);

    // Writes ftyp and the start of mdat; after the tracks are added. A planned writer writes nothing yet.
    bool Start(std::string& error);
    // The samples added next are copied from `source`, which must stay open until Finish().
    bool SetSource(int source, std::string& error);
    // A sample made of the given source ranges, in order; no ranges is an empty sample.
    bool AddSample(std::size_t track, std::span<const InputRange> ranges, const SampleTiming& timing, std::string& error);

    // Planned writers only. The samples added next are another recording's,
    // which begins where the longest track ends.
    void EndSegment();
    // Keeps only what showing `window` needs; false with `error` set when the window holds nothing.
    bool Cut(const PresentationWindow& window, std::string& error);
    // When the sync samples of the video are shown, in the movie's timescale.
    std::vector<std::int64_t> KeyframeTimes() const;

    // Copies what is pending, closes mdat and writes moov.
    bool Finish(std::string& error, const CopyProgress& progress = {});
    // After Finish().
    TrackSummary Summary(std::size_t track) const;

private:
    bool WriteHead(std::string& error);
    bool CloseMediaData(std::string& error);
    // Enters a sample in its track's table; `gap`: a gap before it ends the chunk before.
    void Index(const PlannedSample& sample, std::uint64_t position, bool gap);
    // With `index`, where the copy places it is entered too.
    bool CopyPlanned(const PlannedSample& sample, bool index, std::string& error);
    bool FinishMovieLast(std::string& error);
    bool FinishMovieFirst(std::string& error);

    FileSink sink_;
    WriterSettings settings_;
    std::vector<Track> tracks_;
    std::optional<MoviePlan> plan_;
    std::uint64_t mediaDataStart_ = 0;
    std::size_t lastTrack_ = SIZE_MAX;  // the track of the chunk being written
    CopyProgress progress_;
    std::uint64_t copied_ = 0;  // bytes of planned samples copied so far
    std::uint64_t toCopy_ = 0;
};

}  // namespace quillon::mp4

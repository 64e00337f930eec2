#pragma once
// The samples of an MP4 known before any byte of them is copied: where each
// comes from and how it is timed, in the order they go into mdat. Recordings
// joined one after another are segments of one plan; a cut keeps the samples
// that showing a window of the presentation needs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/mp4/file_sink.h"
#include "convert/mp4/sample_table.h"

namespace quillon::mp4 {

struct PlannedSample {
    std::uint32_t track = 0;
    std::uint32_t size = 0;
    SampleTiming timing;
    int source = -1;
    std::uint32_t firstRange = 0;  // into the plan's ranges
    std::uint32_t rangeCount = 0;
};

// A window of the presentation, in the movie's timescale.
struct PresentationWindow {
    std::uint64_t from = 0;
    std::optional<std::uint64_t> to;  // the end when nothing
    // Start at the IDR picture at or before `from`, with nothing hidden before it.
    bool fromKeyframe = false;
};

struct PlannedTrack {
    std::uint32_t timescale = 0;
    bool video = false;
};

// How one track is presented once planned.
struct TrackPresentation {
    std::int64_t start = 0;     // the media time shown first, before any composition shift
    std::uint64_t length = 0;   // in the movie's timescale; 0 shows the media to its end
};

class MoviePlan {
public:
    explicit MoviePlan(std::vector<PlannedTrack> tracks);

    void Add(std::size_t track, int source, std::span<const InputRange> ranges, const SampleTiming& timing);
    // Of the samples of the current segment; false, changing nothing, when the count differs.
    bool SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets);
    // Of the current segment. A later segment is shown from its own first picture on.
    void SetPresentationStart(std::size_t track, std::uint32_t mediaTime);
    // Samples added next begin where the longest track ends; the last sample of
    // every shorter track lasts until then, so that the tracks stay in step.
    void EndSegment();
    // Keeps what showing the window needs: from the IDR picture at or before its
    // start to the last picture that a picture shown before its end needs, and the
    // audio frames that overlap it. The window starts where the picture shown at
    // its start begins. False with `error` set when the window is outside the
    // presentation or holds no picture.
    bool Cut(const PresentationWindow& window, std::string& error);

    std::span<const PlannedSample> Samples() const { return samples_; }
    std::span<const InputRange> Ranges(const PlannedSample& sample) const {
        return std::span(ranges_).subspan(sample.firstRange, sample.rangeCount);
    }
    const TrackPresentation& Presentation(std::size_t track) const { return presentation_.at(track); }
    // Presentation times of the sync samples of video tracks, in the movie's timescale, in decoding order.
    std::vector<std::int64_t> KeyframeTimes() const;
    // The presentation's length in the movie's timescale: where the longest track ends.
    std::uint64_t Duration() const;

private:
    struct Timed {
        std::int64_t decode;        // decoding time, in the track's timescale
        std::int64_t presentation;  // presentation time, in the track's timescale
        std::int64_t duration;
    };
    // Decoding and presentation times of every sample of a track, in decoding order.
    std::vector<Timed> TimesOf(std::size_t track, std::vector<std::size_t>* indices = nullptr) const;
    std::int64_t TrackEnd(std::size_t track) const;  // where its last shown sample ends, track ticks
    // `lead` becomes the earliest time at which the kept pictures start, if earlier.
    bool CutVideo(std::size_t track, bool fromKeyframe, std::uint64_t& from, std::uint64_t to, std::uint64_t& lead,
                  std::vector<bool>& keep, std::string& error);
    void CutAudio(std::size_t track, std::uint64_t from, std::uint64_t to, std::uint64_t lead, std::vector<bool>& keep);

    std::vector<PlannedTrack> tracks_;
    std::vector<TrackPresentation> presentation_;
    std::vector<PlannedSample> samples_;
    std::vector<InputRange> ranges_;
    std::size_t segmentStart_ = 0;      // the first sample of the current segment
    std::size_t segments_ = 0;          // segments ended
    std::vector<std::int64_t> ends_;    // per track, where its samples end so far, track ticks
    std::vector<std::size_t> lastSample_;  // per track, SIZE_MAX before its first sample
};

}  // namespace quillon::mp4

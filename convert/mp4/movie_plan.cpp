/*
 * Keeps planned samples in storage order and derives their times by adding up durations per track,
 * so no sample carries a time of its own. Composition offsets and presentation starts apply to the
 * samples since the last EndSegment(), which then levels the tracks and opens the next segment.
 * Cut() marks the samples to keep, video before audio, drops the rest and turns the window into a
 * start and length per track. It comes last, because the indices kept for adding samples refer to
 * the list as it was before.
 */
#include "convert/mp4/movie_plan.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "convert/mp4/track.h"

namespace quillon::mp4 {

MoviePlan::MoviePlan(std::vector<PlannedTrack> tracks)
    : tracks_(std::move(tracks)),
      presentation_(tracks_.size()),
      ends_(tracks_.size(), 0),
      lastSample_(tracks_.size(), SIZE_MAX) {}

void MoviePlan::Add(std::size_t track, int source, std::span<const InputRange> ranges, const SampleTiming& timing) {
    std::uint64_t size = 0;
    for (const InputRange& range : ranges) size += range.size;
    // at() throws for an unknown track before anything is stored, which covers the unchecked
    // ends_[track] below.
    lastSample_.at(track) = samples_.size();
    samples_.push_back({std::uint32_t(track), std::uint32_t(size), timing, source, std::uint32_t(ranges_.size()),
                        std::uint32_t(ranges.size())});
    ranges_.insert(ranges_.end(), ranges.begin(), ranges.end());
    ends_[track] += timing.duration;
}

bool MoviePlan::SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets) {
    const auto inTrack = [&](const PlannedSample& s) { return s.track == track; };
    const auto segment = std::span(samples_).subspan(segmentStart_);
    if (std::size_t(std::count_if(segment.begin(), segment.end(), inTrack)) != offsets.size()) return false;
    auto offset = offsets.begin();
    for (PlannedSample& sample : segment)
        if (inTrack(sample)) sample.timing.compositionOffset = *offset++;
    return true;
}

void MoviePlan::SetPresentationStart(std::size_t track, std::uint32_t mediaTime) {
    if (segments_ == 0) {
        presentation_.at(track).start = mediaTime;
        return;
    }
    // The movie's one edit hides the first segment's lead: a later segment's
    // pictures move so that its first one is shown where the segment begins.
    const std::int64_t shift = presentation_.at(track).start - std::int64_t(mediaTime);
    // If the first segment starts at 1024 and this one at 3000, the shift is -1976: a first
    // picture with offset 3000 gets 1024, which the movie's edit cancels, so it is shown where the
    // segment begins.
    for (PlannedSample& sample : std::span(samples_).subspan(segmentStart_))
        if (sample.track == track)
            sample.timing.compositionOffset = std::int32_t(std::clamp<std::int64_t>(
                sample.timing.compositionOffset + shift, INT32_MIN, INT32_MAX));
}

// With video ending at 10.00 s and 48000 Hz audio at 9.98 s, the last audio sample grows by 960
// ticks. The common end is found first, over all tracks, so their order does not matter.
void MoviePlan::EndSegment() {
    std::uint64_t end = 0;
    for (std::size_t t = 0; t < tracks_.size(); ++t)
        if (lastSample_[t] != SIZE_MAX)
            end = std::max(end, ScaleUp(std::uint64_t(ends_[t]), MOVIE_TIMESCALE, tracks_[t].timescale));
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        if (lastSample_[t] == SIZE_MAX) continue;
        const auto target = std::int64_t(ScaleUp(end, tracks_[t].timescale, MOVIE_TIMESCALE));
        SampleTiming& last = samples_[lastSample_[t]].timing;
        // A duration has 32 bits, so the growth stops at UINT32_MAX; ends_ grows by the same
        // amount and stays the sum of the track's durations.
        const std::int64_t room = std::int64_t(UINT32_MAX) - last.duration;
        const std::int64_t longer = std::min(target - ends_[t], room);
        if (longer <= 0) continue;
        last.duration += std::uint32_t(longer);
        ends_[t] += longer;
    }
    ++segments_;
    segmentStart_ = samples_.size();
}

// A presentation time is negative for a sample that begins before the presentation does: decode 0,
// offset 0 and a start of 3000 give -3000. `indices` receives the place of each entry in samples_,
// which the cuts need to mark `keep`.
std::vector<MoviePlan::Timed> MoviePlan::TimesOf(std::size_t track, std::vector<std::size_t>* indices) const {
    std::vector<Timed> times;
    std::int64_t decode = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const PlannedSample& sample = samples_[i];
        if (sample.track != track) continue;
        times.push_back({decode, decode + sample.timing.compositionOffset - presentation_[track].start,
                         std::int64_t(sample.timing.duration)});
        if (indices) indices->push_back(i);
        decode += sample.timing.duration;
    }
    return times;
}

// The maximum is taken because the sample decoded last need not be shown last; a track without
// samples ends at 0.
std::int64_t MoviePlan::TrackEnd(std::size_t track) const {
    std::int64_t end = 0;
    for (const Timed& time : TimesOf(track)) end = std::max(end, time.presentation + time.duration);
    return end;
}

std::uint64_t MoviePlan::Duration() const {
    std::uint64_t duration = 0;
    for (std::size_t t = 0; t < tracks_.size(); ++t)
        duration = std::max(duration, ScaleUp(std::uint64_t(std::max<std::int64_t>(TrackEnd(t), 0)), MOVIE_TIMESCALE,
                                              tracks_[t].timescale));
    return duration;
}

std::vector<std::int64_t> MoviePlan::KeyframeTimes() const {
    std::vector<std::int64_t> keyframes;
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        if (!tracks_[t].video) continue;
        std::vector<std::size_t> indices;
        const std::vector<Timed> times = TimesOf(t, &indices);
        // A sync sample before the start counts as time 0, since its negative time would become
        // huge in the unsigned conversion.
        for (std::size_t i = 0; i < times.size(); ++i)
            if (samples_[indices[i]].timing.sync)
                keyframes.push_back(std::int64_t(ScaleDown(std::uint64_t(std::max<std::int64_t>(times[i].presentation, 0)),
                                                           MOVIE_TIMESCALE, tracks_[t].timescale)));
    }
    return keyframes;
}

// Finds the picture on screen at the start, goes back to the sync sample its decoding begins from,
// then finds the last sample needed before the end. `from` and `lead` are results too, which the
// audio cut uses.
bool MoviePlan::CutVideo(std::size_t track, bool fromKeyframe, std::uint64_t& from, std::uint64_t to,
                         std::uint64_t& lead, std::vector<bool>& keep, std::string& error) {
    const std::uint32_t timescale = tracks_[track].timescale;
    std::vector<std::size_t> indices;
    const std::vector<Timed> times = TimesOf(track, &indices);
    if (times.empty()) return true;
    auto start = std::int64_t(ScaleDown(from, timescale, MOVIE_TIMESCALE));
    const auto end = std::int64_t(ScaleUp(to, timescale, MOVIE_TIMESCALE));
    const std::int64_t videoEnd = TrackEnd(track);
    if (start >= videoEnd) {
        error = "the cut holds no picture: the video ends before it starts";
        return false;
    }
    // The picture shown at the start: the one that begins last at or before it, else the first shown.
    std::size_t shown = SIZE_MAX, earliest = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i].presentation < times[earliest].presentation) earliest = i;
        if (times[i].presentation <= start && (shown == SIZE_MAX || times[i].presentation > times[shown].presentation))
            shown = i;
    }
    if (shown == SIZE_MAX) shown = earliest;
    // Presentation starts where that picture does, so that every player shows it first.
    if (times[shown].presentation <= start && !fromKeyframe) {
        start = times[shown].presentation;
        from = ScaleDown(std::uint64_t(start), MOVIE_TIMESCALE, timescale);
    }
    // With pictures shown in decoding order and sync samples 50 and 100, a start at picture 72
    // copies from 50; pictures 50 to 71 are decoded but hidden unless the cut starts at the
    // keyframe.
    std::size_t first = shown;
    while (first > 0 && !samples_[indices[first]].timing.sync) --first;
    if (fromKeyframe) {
        start = std::max<std::int64_t>(times[first].presentation, 0);
        from = ScaleDown(std::uint64_t(start), MOVIE_TIMESCALE, timescale);
    }
    // Every picture shown before the end, and those decoded before it that it may refer to.
    std::size_t last = SIZE_MAX;
    // For presentation times 0, 3, 1, 2 in decoding order and an end of 2, the last index is 2:
    // the picture at 3 stays, as the one at 1 may refer to it.
    for (std::size_t i = first; i < times.size(); ++i)
        if (times[i].presentation < end) last = i;
    if (last == SIZE_MAX) {
        error = "the cut holds no picture";
        return false;
    }
    for (std::size_t i = 0; i < times.size(); ++i) keep[indices[i]] = i >= first && i <= last;
    lead = std::min(lead, ScaleDown(std::uint64_t(std::max<std::int64_t>(times[first].presentation, 0)), MOVIE_TIMESCALE, timescale));
    TrackPresentation& presentation = presentation_[track];
    // Kept media counts from the first kept sample: an old start of 3000, a cut at 90000 and a
    // first decoding time of 84000 give 9000.
    presentation.start += start - times[first].decode;
    presentation.length = ScaleUp(std::uint64_t(std::min(end, videoEnd) - start), MOVIE_TIMESCALE, timescale);
    return true;
}

void MoviePlan::CutAudio(std::size_t track, std::uint64_t from, std::uint64_t to, std::uint64_t lead,
                         std::vector<bool>& keep) {
    const std::uint32_t timescale = tracks_[track].timescale;
    std::vector<std::size_t> indices;
    const std::vector<Timed> times = TimesOf(track, &indices);
    const auto start = std::int64_t(ScaleDown(from, timescale, MOVIE_TIMESCALE));
    const auto end = std::int64_t(ScaleUp(to, timescale, MOVIE_TIMESCALE));
    const auto leadStart = std::int64_t(ScaleDown(lead, timescale, MOVIE_TIMESCALE));
    const std::int64_t audioEnd = TrackEnd(track);
    // From the frame that holds the start of the video's hidden lead (players
    // expect the tracks' media to begin together, and the decoder to be primed)
    // to the one that holds the end; the edit hides what lies outside the window.
    std::size_t first = 0;
    // With frames of 1024 ticks and a lead at 5000, the copy begins at frame 4, decoded at 4096; a
    // window start of 10000 then gives a presentation start of 5904.
    for (std::size_t i = 0; i < times.size() && times[i].decode <= leadStart; ++i) first = i;
    for (std::size_t i = 0; i < times.size(); ++i)
        keep[indices[i]] = start < audioEnd && i >= first && times[i].decode < end;
    TrackPresentation& presentation = presentation_[track];
    if (start >= audioEnd || times.empty()) {
        presentation = {};
        return;
    }
    presentation.start = start - times[first].decode;
    // Audio is shown in whole frames up to the end: it ends with the video, or up to a frame after it.
    std::int64_t shownEnd = start;
    // An end at 20000 falls in the frame from 19456 to 20480, so sound lasts until 20480.
    for (std::size_t i = first; i < times.size() && times[i].decode < end; ++i)
        shownEnd = times[i].decode + times[i].duration;
    presentation.length = ScaleUp(std::uint64_t(std::min(shownEnd, audioEnd) - start), MOVIE_TIMESCALE, timescale);
}

bool MoviePlan::Cut(const PresentationWindow& window, std::string& error) {
    const std::uint64_t duration = Duration();
    std::uint64_t from = window.from;
    const std::uint64_t to = window.to.value_or(duration);
    const auto refuse = [&](const char* what) {
        char length[32];
        std::snprintf(length, sizeof length, "%.3f", double(duration) / MOVIE_TIMESCALE);
        error = std::string(what) + " (the recording lasts " + length + " s)";
        return false;
    };
    // An empty plan lasts 0, so it is refused here, before any sample is touched.
    if (from >= duration) return refuse("the cut starts at or after the end of the recording");
    if (to > duration) return refuse("the cut ends after the end of the recording");
    if (to <= from) return refuse("the cut ends before it starts");
    std::vector<bool> keep(samples_.size(), true);
    // Video first: where its copy starts, and a cut at a keyframe, move the start for every track.
    std::uint64_t lead = from;
    for (std::size_t t = 0; t < tracks_.size(); ++t)
        if (tracks_[t].video && !CutVideo(t, window.fromKeyframe, from, to, lead, keep, error)) return false;
    // Pictures decoded after a keyframe can be shown before it, so `from` may have moved back
    // beyond `lead`; the audio begins at the earlier of the two.
    for (std::size_t t = 0; t < tracks_.size(); ++t)
        if (!tracks_[t].video) CutAudio(t, from, to, std::min(lead, from), keep);
    std::size_t kept = 0;
    // Moves kept samples forward in place and in order. ranges_ is left whole, because each sample
    // still refers into it by index.
    for (std::size_t i = 0; i < samples_.size(); ++i)
        if (keep[i]) samples_[kept++] = samples_[i];
    samples_.resize(kept);
    return true;
}

}  // namespace quillon::mp4

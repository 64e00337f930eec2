/*
 * Writes the whole MP4 in one of three ways: samples copied as they are added with the index after
 * them, or samples planned first and copied in Finish(), with the index behind or in front of the
 * data. Tracks are added before Start(), which takes the brands or the plan's tracks from them.
 * EndSegment(), Cut() and KeyframeTimes() need the plan, as value() throws without one. Chunk
 * offsets come from where sink_ stands, or are computed beforehand when the index goes first.
 */
#include "convert/mp4/mp4_writer.h"

#include "convert/mp4/movie_boxes.h"
#include "convert/mp4/sample_description_boxes.h"

namespace quillon::mp4 {
namespace {

// The largest sample a table can hold.
constexpr std::uint64_t MAX_SAMPLE_SIZE = UINT32_MAX;
// Room for either form of the mdat header: a free box and a compact mdat, or a mdat with a 64-bit size.
constexpr std::uint64_t MEDIA_DATA_HEADER_SIZE = 16;
// Has to equal the page size behind PageAlignmentGap(): FinishMovieFirst() computes gaps from 0,
// and they hold at the real data start because that is a multiple of it.
constexpr std::uint64_t PAGE_SIZE = 4096;

// `room` bytes (at least 16) that end with the mdat header, a free box before it filling the rest.
BoxBuffer MediaDataHeader(std::uint64_t payloadSize, std::uint64_t room = MEDIA_DATA_HEADER_SIZE) {
    BoxBuffer header;
    const bool compact = payloadSize + 8 <= UINT32_MAX;
    // `room` must be 16 or at least 24, since a free box needs 8 bytes for its own header. In 16
    // bytes, a payload of 1000 gets an empty free box and a mdat of size 1008; one of 5000000000
    // gets no free box and a size of 5000000016.
    const std::uint64_t freeSize = room - (compact ? 8 : 16);
    if (freeSize > 0) {
        header.Put32(std::uint32_t(freeSize));
        header.PutCode("free");
        header.PutZeros(std::size_t(freeSize - 8));
    }
    if (compact) {
        header.Put32(std::uint32_t(payloadSize + 8));
        header.PutCode("mdat");
    } else {
        header.Put32(1);  // the size follows in 64 bits
        header.PutCode("mdat");
        header.Put64(payloadSize + 16);
    }
    return header;
}

}  // namespace

Mp4Writer::Mp4Writer(int output, int source, WriterSettings settings) : sink_(output, source), settings_(settings) {
    // An index in front needs the size and timing of all samples before the first is copied.
    if (settings_.layout == Layout::MOVIE_FIRST) settings_.planned = true;
}

std::size_t Mp4Writer::AddVideoTrack(std::uint32_t id, std::vector<std::uint8_t> avcC, std::uint16_t width,
                                     std::uint16_t height) {
    Track& track = tracks_.emplace_back();
    track.kind = TrackKind::Video;
    track.id = id;
    track.timescale = MOVIE_TIMESCALE;
    track.decoderConfig = std::move(avcC);
    track.width = width;
    track.height = height;
    return tracks_.size() - 1;
}

std::size_t Mp4Writer::AddAudioTrack(std::uint32_t id, std::vector<std::uint8_t> audioSpecificConfig,
                                     std::uint32_t sampleRate) {
    Track& track = tracks_.emplace_back();
    track.kind = TrackKind::Audio;
    track.id = id;
    track.timescale = sampleRate;
    track.sampleRate = sampleRate;
    // Read before the config is moved from below.
    track.channels = ChannelsOfAudioConfig(audioSpecificConfig);
    track.decoderConfig = std::move(audioSpecificConfig);
    return tracks_.size() - 1;
}

void Mp4Writer::SetPixelAspectRatio(std::size_t track, std::uint32_t hSpacing, std::uint32_t vSpacing) {
    tracks_.at(track).pixelAspectH = hSpacing;
    tracks_.at(track).pixelAspectV = vSpacing;
}

// With a plan, Finish() overwrites the track's own value from it, so the start has to go to the
// plan.
void Mp4Writer::SetPresentationStart(std::size_t track, std::uint32_t mediaTime) {
    if (plan_)
        plan_->SetPresentationStart(track, mediaTime);
    else
        tracks_.at(track).presentationStart = mediaTime;
}

bool Mp4Writer::SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets) {
    if (plan_) return plan_->SetCompositionOffsets(track, offsets);
    return tracks_.at(track).samples.SetCompositionOffsets(offsets);
}

bool Mp4Writer::WriteHead(std::string& error) {
    BoxBuffer head;
    WriteFileType(head, tracks_);
    // Marks the reserved 16 bytes, not the payload, which begins right after them.
    mediaDataStart_ = head.Size();
    // CloseMediaData() knows whether the data passed 4 GiB and turns these 16 bytes into the header it needs.
    head.Open("free");
    head.Open("mdat");
    return sink_.Append(head.Bytes(), error);
}

bool Mp4Writer::Start(std::string& error) {
    if (!settings_.planned) return WriteHead(error);
    std::vector<PlannedTrack> planned;
    for (const Track& track : tracks_) planned.push_back({track.timescale, track.kind == TrackKind::Video});
    plan_.emplace(std::move(planned));
    return true;
}

bool Mp4Writer::SetSource(int source, std::string& error) { return sink_.SetSource(source, error); }

bool Mp4Writer::AddSample(std::size_t track, std::span<const InputRange> ranges, const SampleTiming& timing,
                          std::string& error) {
    std::uint64_t size = 0;
    for (const InputRange& range : ranges) size += range.size;
    if (size > MAX_SAMPLE_SIZE) {
        error = "a sample is larger than 4 GiB";
        return false;
    }
    if (plan_) {
        // Nothing is read yet: the sample remembers the current source, which has to stay open
        // until Finish() copies from it.
        plan_->Add(track, sink_.Source(), ranges, timing);
        return true;
    }
    SampleTable& samples = tracks_.at(track).samples;
    // A chunk records one offset for a run of adjacent samples of one track, so another track or a
    // gap starts a new one. Aligning comes first because it moves the position; ranges after the
    // first are not aligned, as a sample's bytes must be contiguous.
    const bool gap = !ranges.empty() && sink_.AlignFor(ranges.front());
    if (track != lastTrack_ || gap) samples.StartChunk(sink_.Position());
    lastTrack_ = track;
    samples.Add(std::uint32_t(size), timing);
    for (const InputRange& range : ranges)
        if (!sink_.Copy(range, error)) return false;
    return true;
}

void Mp4Writer::EndSegment() { plan_.value().EndSegment(); }

bool Mp4Writer::Cut(const PresentationWindow& window, std::string& error) { return plan_.value().Cut(window, error); }

std::vector<std::int64_t> Mp4Writer::KeyframeTimes() const { return plan_.value().KeyframeTimes(); }

void Mp4Writer::Index(const PlannedSample& sample, std::uint64_t position, bool gap) {
    SampleTable& samples = tracks_[sample.track].samples;
    if (sample.track != lastTrack_ || gap) samples.StartChunk(position);
    lastTrack_ = sample.track;
    samples.Add(sample.size, sample.timing);
}

bool Mp4Writer::CopyPlanned(const PlannedSample& sample, bool index, std::string& error) {
    if (!sink_.SetSource(sample.source, error)) return false;
    const bool gap = sample.rangeCount != 0 && sink_.AlignFor(plan_->Ranges(sample).front());
    // Comes before Copy(), which moves the position past the sample.
    if (index) Index(sample, sink_.Position(), gap);
    for (const InputRange& range : plan_->Ranges(sample))
        if (!sink_.Copy(range, error)) return false;
    copied_ += sample.size;
    if (progress_ && !progress_(copied_, toCopy_)) {
        error = "stopped";
        return false;
    }
    return true;
}

bool Mp4Writer::CloseMediaData(std::string& error) {
    if (!sink_.Flush(error)) return false;
    const std::uint64_t mediaDataEnd = sink_.Position();
    // Gaps count as payload. With the reserved bytes at 32 and the data ending at 1048, the
    // payload is 1000 bytes.
    const BoxBuffer header = MediaDataHeader(mediaDataEnd - mediaDataStart_ - MEDIA_DATA_HEADER_SIZE);
    if (!sink_.Overwrite(mediaDataStart_, header.Bytes(), error)) return false;

    BoxBuffer movie;
    WriteMovie(movie, tracks_);
    if (movie.Overflowed()) {
        error = "the recording has too many samples for one MP4 index";
        return false;
    }
    return sink_.Append(movie.Bytes(), error);
}

bool Mp4Writer::FinishMovieLast(std::string& error) {
    if (!WriteHead(error)) return false;
    for (const PlannedSample& sample : plan_->Samples())
        if (!CopyPlanned(sample, true, error)) return false;
    return CloseMediaData(error);
}

bool Mp4Writer::FinishMovieFirst(std::string& error) {
    // Placed from a data start at a page boundary, with the gaps that the copy will leave.
    std::uint64_t mediaSize = 0;
    const InputRange* previous = nullptr;
    int previousSource = -1;
    for (const PlannedSample& sample : plan_->Samples()) {
        const auto ranges = plan_->Ranges(sample);
        // Must make the same choice as AlignFor() will during the copy, because the offsets
        // indexed here are written before it. A change of source flushes the pending range there,
        // so it breaks the run here as well.
        const bool follows = previous && previousSource == sample.source && !ranges.empty() &&
                             previous->offset + previous->size == ranges.front().offset;
        const std::uint64_t gap = ranges.empty() || follows ? 0 : PageAlignmentGap(mediaSize, ranges.front());
        mediaSize += gap;
        // Offsets count from the start of the data until MoveChunks() below makes them absolute.
        Index(sample, mediaSize, gap != 0);
        mediaSize += sample.size;
        if (!ranges.empty()) previous = &ranges.back(), previousSource = sample.source;
    }
    BoxBuffer head;
    WriteFileType(head, tracks_);
    // The movie's size decides where the data starts, and a start past 4 GiB widens the chunk
    // offsets, which grows the movie: place it again until it stays the same size.
    BoxBuffer movie;
    std::uint64_t placedAt = 0;
    // The first round has no movie yet. With a 32-byte head it places the data at 4096; if the
    // movie then takes 10000 bytes, `headEnd` is 10056 and the data moves to 12288, where the next
    // round finds it settled if the movie kept its size.
    for (;;) {
        // At least 8 bytes more than the header needs: the free box before it is never too small to be one.
        const std::uint64_t headEnd = head.Size() + movie.Size() + MEDIA_DATA_HEADER_SIZE + 8;
        const std::uint64_t dataStart = (headEnd + PAGE_SIZE - 1) / PAGE_SIZE * PAGE_SIZE;
        if (dataStart == placedAt) break;
        for (Track& track : tracks_) track.samples.MoveChunks(dataStart - placedAt);
        placedAt = dataStart;
        movie = BoxBuffer();
        WriteMovie(movie, tracks_);
    }
    if (movie.Overflowed()) {
        error = "the recording has too many samples for one MP4 index";
        return false;
    }
    // From 24 to 4119 bytes, which the free box and the header fill exactly up to the page
    // boundary; in the case above it is 2256.
    const std::uint64_t room = placedAt - head.Size() - movie.Size();
    if (!sink_.Append(head.Bytes(), error) || !sink_.Append(movie.Bytes(), error) ||
        !sink_.Append(MediaDataHeader(mediaSize, room).Bytes(), error))
        return false;
    for (const PlannedSample& sample : plan_->Samples())
        if (!CopyPlanned(sample, false, error)) return false;
    return sink_.Flush(error);
}

bool Mp4Writer::Finish(std::string& error, const CopyProgress& progress) {
    if (!plan_) return CloseMediaData(error);
    // Has to precede the movie boxes, which are written from tracks_.
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        tracks_[t].presentationStart = plan_->Presentation(t).start;
        tracks_[t].presentedLength = plan_->Presentation(t).length;
    }
    progress_ = progress;
    // Adds up the same sizes as CopyPlanned() does, after any cut and without gaps.
    for (const PlannedSample& sample : plan_->Samples()) toCopy_ += sample.size;
    return settings_.layout == Layout::MOVIE_FIRST ? FinishMovieFirst(error) : FinishMovieLast(error);
}

// With a plan, samples enter the tables in Finish(), so the summary is complete after it.
TrackSummary Mp4Writer::Summary(std::size_t track) const {
    const Track& written = tracks_.at(track);
    return {written.samples.SampleCount(), double(written.PresentedDuration()) / MOVIE_TIMESCALE};
}

}  // namespace quillon::mp4

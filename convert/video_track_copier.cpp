/*
 * Splits length-prefixed payloads into NAL units and groups them into queued samples. AddPayload
 * holds the range of each unit until the sampler reports a finished picture, and CompleteSample
 * then moves those ranges to a queue ticket and keeps or drops the picture. A kept sample waits in
 * last_, its ticket still open, so that KeepTime can lengthen it and trailing units can join it.
 * The next kept sample or Flush closes it through WriteLast. SetPresentation therefore belongs
 * after Flush.
 */
#include "convert/video_track_copier.h"

#include <algorithm>

#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/mp4/mp4_writer.h"

namespace quillon {
namespace {

// The length prefix and the two bytes that every NAL unit's reading needs.
constexpr std::size_t NAL_HEAD_SIZE = NAL_LENGTH_SIZE + 2;
// How much of a slice is read first for its header; a longer header is read further, as far as it goes.
constexpr std::size_t SLICE_HEADER_BYTES = 512;

// Parameter sets and SEI are read whole. A 40000-byte slice starts with 512 bytes, a 9-byte one
// with 9, and other types need at most 2.
std::size_t BytesToRead(std::uint8_t type, std::uint32_t length) {
    if (type == NAL_SPS || type == NAL_PPS || type == NAL_SEI) return length;
    return std::min<std::size_t>(length, IsSliceNal(type) ? SLICE_HEADER_BYTES : 2);
}

}  // namespace

VideoTrackCopier::VideoTrackCopier(std::size_t mp4Track, std::uint32_t sampleDuration, std::uint32_t timescale,
                                   const h264::DecoderConfig& decoderConfig)
    : mp4Track_(mp4Track),
      sampler_(decoderConfig),
      timeline_(sampleDuration, timescale, mp4::MOVIE_TIMESCALE) {}

std::uint32_t VideoTrackCopier::FrameDuration(std::uint32_t sampleDuration, std::uint32_t timescale) {
    // Guards the division by the timescale. A duration of 1001 at 30000 gives 90000 * 1001 / 30000
    // = 3003 ticks.
    if (timescale == 0) return 0;
    // Frames last this long or one tick longer.
    const std::uint64_t shortest = mp4::ScaleDown(sampleDuration, mp4::MOVIE_TIMESCALE, timescale);
    // The comparison is strict because a frame may last one tick longer, which must still fit 32
    // bits.
    return shortest < UINT32_MAX ? std::uint32_t(shortest) : 0;
}

bool VideoTrackCopier::AddPayload(const mp4::InputRange& payload, InputWindow& input, SampleQueue& queue,
                                  std::string& error) {
    std::uint64_t position = 0;
    while (position < payload.size) {
        std::span<const std::uint8_t> head;
        if (!input.Peek(payload.offset + position, NAL_HEAD_SIZE, head)) {
            error = "cannot read the recording";
            return false;
        }
        // The payload and the file can each end first: `head` comes back shorter than asked for
        // near the end of the file.
        if (payload.size - position < NAL_LENGTH_SIZE || head.size() < NAL_LENGTH_SIZE) {
            error = "a NAL unit length is cut short";
            return false;
        }
        const std::uint32_t length = ReadBe32(head.data());
        if (length == 0) {
            error = "a NAL unit has length 0";
            return false;
        }
        // The check above proved that at least a length prefix remains, so the subtraction cannot
        // wrap. Adding to `length` instead could overflow.
        if (length > payload.size - position - NAL_LENGTH_SIZE) {
            error = "a NAL unit reaches past its payload";
            return false;
        }
        // A 1-byte NAL unit needs only 5 bytes here, not the full 6.
        if (head.size() < NAL_LENGTH_SIZE + std::min<std::size_t>(length, 2)) {
            error = "a NAL unit is cut short by the end of the file";
            return false;
        }
        std::span<const std::uint8_t> nal;
        if (length > 0 &&
            !ReadNalUnit(payload.offset + position + NAL_LENGTH_SIZE, length, NalType(head[NAL_LENGTH_SIZE]), input, nal)) {
            error = "cannot read the recording";
            return false;
        }
        // Taken before CompleteSample, which may empty held_.
        const bool heldBefore = !held_.empty();
        const auto sample = sampler_.Add(nal.data(), nal.size());
        restart_.NalUnit(heldBefore, sample.has_value());
        // The finished sample is made of units held earlier, so it has to be completed before the
        // current unit is pushed. That unit then begins or continues the next sample.
        if (sample && !CompleteSample(*sample, queue, error)) return false;
        const std::uint64_t unitSize = NAL_LENGTH_SIZE + std::uint64_t(length);
        if (heldSize_ + unitSize > MAX_ACCESS_UNIT_SIZE) {
            error = "an access unit is larger than " + std::to_string(MAX_ACCESS_UNIT_SIZE) + " bytes";
            return false;
        }
        // Between calls pending_ is set exactly when held_ is not empty. Opening the ticket at the
        // first unit gives the sample its place in the queue before its end is known.
        if (!pending_) pending_ = queue.Open(mp4Track_);
        // The range starts at the length prefix and includes it.
        held_.push_back({payload.offset + position, unitSize});
        heldSize_ += unitSize;
        position += unitSize;
    }
    return true;
}

bool VideoTrackCopier::ReadNalUnit(std::uint64_t offset, std::uint32_t length, std::uint8_t type, InputWindow& input,
                                   std::span<const std::uint8_t>& nal) const {
    std::size_t count = BytesToRead(type, length);
    for (;;) {
        if (!input.Peek(offset, count, nal)) return false;
        // Reading stops at the whole unit, at the end of the file, or when the sampler has enough.
        // Otherwise a slice grows from 512 to 2048 to 8192 bytes, up to its length.
        if (count == length || nal.size() < count || !sampler_.WantsMore(nal.data(), nal.size())) return true;
        count = std::size_t(std::min<std::uint64_t>(length, std::uint64_t(count) * 4));
    }
}

bool VideoTrackCopier::Flush(SampleQueue& queue, std::string& error) {
    const auto sample = sampler_.Finish();
    return (!sample || CompleteSample(*sample, queue, error)) && WriteLast(queue, error);
}

bool VideoTrackCopier::MarkGap(SampleQueue& queue, std::string& error) {
    const auto sample = sampler_.Finish();
    // The picture must be judged before Gap() changes the restart state, or it would be taken for
    // one that follows the gap. last_ is not written here, so the lost time can still be added to
    // it.
    if (sample && !CompleteSample(*sample, queue, error, restart_.GapCutsPicture())) return false;
    restart_.Gap();
    return true;
}

void VideoTrackCopier::KeepTime(std::int64_t ticks) {
    // With no sample to lengthen the time is not counted either, so NextStart() reports only time
    // that a sample really carries.
    if (!last_ || ticks <= 0) return;
    // A 3600-tick sample followed by one dropped 3600-tick frame lasts 7200. The timeline itself
    // does not move, which is why ticksAdded_ is kept apart.
    last_->duration += ticks;
    ticksAdded_ += ticks;
}

bool VideoTrackCopier::WriteLast(SampleQueue& queue, std::string& error) {
    if (!last_) return true;
    const LastSample last = *last_;
    last_.reset();
    // A gap longer than a sample can last shifts what follows rather than overflow.
    const auto duration = std::uint32_t(std::min<std::int64_t>(last.duration, UINT32_MAX));
    return queue.Close(last.ticket, {duration, 0, last.sync}, error);
}

bool VideoTrackCopier::CompleteSample(const h264::PictureSample& sample, SampleQueue& queue, std::string& error,
                                      bool cutByGap) {
    // NAL units after the last picture join its sample when it was kept, and are dropped otherwise
    // (and where a gap may have cut the picture they begin).
    const bool joinLast = sample.trailing && last_ && lastPictureKept_ && !cutByGap;
    for (std::size_t i = 0; i < sample.nalUnits; ++i) {
        // Joining works because the last sample's ticket is still open. The pending ticket then
        // stays without bytes and is discarded below.
        queue.Append(joinLast ? last_->ticket : *pending_, held_[i]);
        heldSize_ -= held_[i].size;
    }
    held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(sample.nalUnits));
    // Copied first, since the next line replaces pending_.
    const SampleQueue::Ticket ticket = *pending_;
    // What follows a field alone already belongs to the next sample.
    pending_ = held_.empty() ? std::nullopt : std::optional(queue.Open(mp4Track_));
    // Trailing units are no picture: they are not counted, and they leave before Judge so that
    // they do not use up its state after a gap.
    if (sample.trailing) return queue.Discard(ticket, error);
    ++samplesSeen_;
    const VideoRestart::Verdict verdict = restart_.Judge(sample, cutByGap);
    if (verdict != VideoRestart::Verdict::KEEP) {
        // A picture that began in a gap has its time in the lost time; any other gives it to the one before.
        if (verdict == VideoRestart::Verdict::DROP) KeepTime(timeline_.Ticks(sample.fields));
        lastPictureKept_ = false;
        return queue.Discard(ticket, error);
    }
    // Only kept pictures enter the timeline, which keeps its composition offsets in step with the
    // samples written.
    const h264::SampleTiming timing = timeline_.Add(sample.fields, sample.order, sample.startsSequence);
    ++samplesWritten_;
    // The previous sample is closed only now, when no more time or trailing units can reach it.
    if (!WriteLast(queue, error)) return false;
    last_ = LastSample{ticket, timing.duration, sample.randomAccessPoint};
    lastPictureKept_ = true;
    return true;
}

bool VideoTrackCopier::SetPresentation(mp4::Mp4Writer& writer, std::string& error) const {
    const h264::CompositionTimes times = timeline_.Composition();
    // Without offsets the writer is left untouched, its presentation start included.
    if (times.offsets.empty()) return true;
    if (!writer.SetCompositionOffsets(mp4Track_, times.offsets)) {
        error = "the video samples and their presentation times do not match";
        return false;
    }
    writer.SetPresentationStart(mp4Track_, times.presentationStart);
    return true;
}

}  // namespace quillon

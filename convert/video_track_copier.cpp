#include "convert/video_track_copier.h"

#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/mp4/track.h"

namespace quillon {
namespace {

// The length prefix and the two bytes that tell where an access unit starts.
constexpr std::size_t NAL_HEAD_SIZE = NAL_LENGTH_SIZE + 2;

// The start of a frame on the 90000 timeline, computed from its number so that rounding never adds up.
std::uint64_t FrameStart(std::uint64_t frame, std::uint32_t sampleDuration, std::uint32_t timescale) {
    return mp4::ScaleDown(frame * sampleDuration, mp4::MOVIE_TIMESCALE, timescale);
}

}  // namespace

std::uint32_t VideoTrackCopier::FrameDuration(std::uint32_t sampleDuration, std::uint32_t timescale) {
    if (timescale == 0) return 0;
    // Frames last this long or one tick longer.
    const std::uint64_t shortest = FrameStart(1, sampleDuration, timescale);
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
        if (payload.size - position < NAL_LENGTH_SIZE || head.size() < NAL_LENGTH_SIZE) {
            error = "a NAL unit length is cut short";
            return false;
        }
        const std::uint32_t length = ReadBe32(head.data());
        if (length > payload.size - position - NAL_LENGTH_SIZE) {
            error = "a NAL unit reaches past its payload";
            return false;
        }
        const std::size_t headerBytes = std::min<std::size_t>(length, 2);
        if (head.size() < NAL_LENGTH_SIZE + headerBytes) {
            error = "a NAL unit is cut short by the end of the file";
            return false;
        }
        const std::uint8_t* nal = head.data() + NAL_LENGTH_SIZE;
        if (pendingHasSlice_ && StartsNewAccessUnit(nal, headerBytes) && !CompletePending(queue, error)) return false;
        const std::uint64_t unitSize = NAL_LENGTH_SIZE + std::uint64_t(length);
        if (pendingSize_ + unitSize > MAX_ACCESS_UNIT_SIZE) {
            error = "an access unit is larger than " + std::to_string(MAX_ACCESS_UNIT_SIZE) + " bytes";
            return false;
        }
        if (!pending_) pending_ = queue.Open(mp4Track_);
        queue.Append(*pending_, {payload.offset + position, unitSize});
        pendingSize_ += unitSize;
        if (length > 0) {
            const std::uint8_t type = NalType(nal[0]);
            pendingHasSlice_ |= IsSliceNal(type);
            pendingIsIdr_ |= type == NAL_IDR_SLICE;
        }
        position += unitSize;
    }
    return true;
}

bool VideoTrackCopier::Flush(SampleQueue& queue, std::string& error) { return !pending_ || CompletePending(queue, error); }

bool VideoTrackCopier::CompletePending(SampleQueue& queue, std::string& error) {
    const std::uint64_t start = FrameStart(framesWritten_, sampleDuration_, timescale_);
    const std::uint64_t end = FrameStart(framesWritten_ + 1, sampleDuration_, timescale_);
    const SampleQueue::Ticket sample = *pending_;
    pending_.reset();
    pendingSize_ = 0;
    pendingHasSlice_ = false;
    const bool sync = pendingIsIdr_;
    pendingIsIdr_ = false;
    ++framesWritten_;
    return queue.Close(sample, {std::uint32_t(end - start), 0, sync}, error);
}

}  // namespace quillon

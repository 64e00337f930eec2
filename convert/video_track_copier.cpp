#include "convert/video_track_copier.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include "convert/byte_order.h"
#include "convert/h264.h"
#include "convert/mp4_writer.h"

namespace quillon {

VideoTrackCopier::VideoTrackCopier(int mp4Track, std::uint32_t sampleDuration, std::uint32_t timescale)
    : mp4Track_(mp4Track), sampleDuration_(sampleDuration), timescale_(timescale) {
    pending_.reserve(1 << 20);
}

// Each frame's start is computed from its number, so rounding never adds up.
std::int64_t VideoTrackCopier::FrameStart(std::uint64_t frame) const {
    return av_rescale_rnd(std::int64_t(frame * sampleDuration_), OUTPUT_TIMESCALE, timescale_, AV_ROUND_DOWN);
}

bool VideoTrackCopier::AddPayload(const std::uint8_t* data, std::uint32_t size, Mp4Writer& writer, std::string& error) {
    std::uint32_t position = 0;
    while (position < size) {
        if (size - position < NAL_LENGTH_SIZE) {
            error = "a NAL unit length is cut short";
            return false;
        }
        const std::uint32_t length = ReadBe32(data + position);
        if (length > size - position - NAL_LENGTH_SIZE) {
            error = "a NAL unit reaches past its payload";
            return false;
        }
        const std::uint8_t* nal = data + position + NAL_LENGTH_SIZE;
        if (pendingHasSlice_ && StartsNewAccessUnit(nal, length) && !WritePending(writer, error)) return false;
        if (pending_.size() + NAL_LENGTH_SIZE + length > MAX_ACCESS_UNIT_SIZE) {
            error = "an access unit is larger than " + std::to_string(MAX_ACCESS_UNIT_SIZE) + " bytes";
            return false;
        }
        pending_.insert(pending_.end(), data + position, nal + length);
        if (length > 0) {
            const std::uint8_t type = NalType(nal[0]);
            pendingHasSlice_ |= IsSliceNal(type);
            pendingIsIdr_ |= type == NAL_IDR_SLICE;
        }
        position += NAL_LENGTH_SIZE + length;
    }
    return true;
}

bool VideoTrackCopier::Flush(Mp4Writer& writer, std::string& error) {
    return pending_.empty() || WritePending(writer, error);
}

bool VideoTrackCopier::WritePending(Mp4Writer& writer, std::string& error) {
    const std::int64_t start = FrameStart(framesWritten_);
    const std::int64_t end = FrameStart(framesWritten_ + 1);
    if (!writer.WriteSample(mp4Track_, pending_.data(), pending_.size(), start, end - start, pendingIsIdr_, error))
        return false;
    ++framesWritten_;
    pending_.clear();
    pendingHasSlice_ = false;
    pendingIsIdr_ = false;
    return true;
}

}  // namespace quillon

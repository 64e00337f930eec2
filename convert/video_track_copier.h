#pragma once
// Gathers the H.264 payloads of one track into MP4 samples, one sample per
// access unit (every NAL unit of one picture, parameter sets included, bytes
// unchanged), each one frame long and marked sync exactly when it holds an IDR
// slice. Access units are collected across NAL units and payloads; only NAL
// unit headers are read, the bytes themselves are copied by the writer.
#include <cstdint>
#include <optional>
#include <string>

#include "convert/input_window.h"
#include "convert/sample_queue.h"

namespace quillon {

// An access unit larger than this is taken as damaged data.
inline constexpr std::uint64_t MAX_ACCESS_UNIT_SIZE = 64 * 1024 * 1024;

class VideoTrackCopier {
public:
    VideoTrackCopier(std::size_t mp4Track, std::uint32_t sampleDuration, std::uint32_t timescale)
        : mp4Track_(mp4Track), sampleDuration_(sampleDuration), timescale_(timescale) {}

    // False with `error` set when the NAL unit lengths do not fill the payload exactly.
    bool AddPayload(const mp4::InputRange& payload, InputWindow& input, SampleQueue& queue, std::string& error);
    // Completes the access unit still being collected.
    bool Flush(SampleQueue& queue, std::string& error);

    // The duration of every frame on the 90000 timeline, or 0 when it does not fit a sample's duration.
    static std::uint32_t FrameDuration(std::uint32_t sampleDuration, std::uint32_t timescale);

private:
    bool CompletePending(SampleQueue& queue, std::string& error);

    std::size_t mp4Track_;
    std::uint32_t sampleDuration_;
    std::uint32_t timescale_;
    std::uint64_t framesWritten_ = 0;
    std::optional<SampleQueue::Ticket> pending_;
    std::uint64_t pendingSize_ = 0;
    bool pendingHasSlice_ = false;
    bool pendingIsIdr_ = false;
};

}  // namespace quillon

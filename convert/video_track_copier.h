#pragma once
// Copies the H.264 payloads of one track into MP4 samples, one sample per
// access unit (every NAL unit of one picture, parameter sets included, bytes
// unchanged), each one frame long and marked sync exactly when it holds an IDR
// slice. Access units are collected across NAL units and payloads.
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

class Mp4Writer;

// An access unit larger than this is taken as damaged data.
inline constexpr std::size_t MAX_ACCESS_UNIT_SIZE = 64 * 1024 * 1024;

class VideoTrackCopier {
public:
    VideoTrackCopier(int mp4Track, std::uint32_t sampleDuration, std::uint32_t timescale);

    // False with `error` set when the NAL unit lengths do not fill the payload exactly.
    bool AddPayload(const std::uint8_t* data, std::uint32_t size, Mp4Writer& writer, std::string& error);
    // Writes the access unit still being collected.
    bool Flush(Mp4Writer& writer, std::string& error);

private:
    bool WritePending(Mp4Writer& writer, std::string& error);
    std::int64_t FrameStart(std::uint64_t frame) const;

    int mp4Track_;
    std::uint32_t sampleDuration_;
    std::uint32_t timescale_;
    std::uint64_t framesWritten_ = 0;
    std::vector<std::uint8_t> pending_;
    bool pendingHasSlice_ = false;
    bool pendingIsIdr_ = false;
};

}  // namespace quillon

#pragma once
// One track of the MP4 being written: what it carries, how it is timed, and
// the index of its samples.
#include <cstdint>
#include <vector>

#include "convert/mp4/sample_table.h"

namespace quillon::mp4 {

inline constexpr std::uint32_t MOVIE_TIMESCALE = 90000;

enum class TrackKind { Video, Audio };

struct Track {
    TrackKind kind = TrackKind::Video;
    std::uint32_t id = 0;
    std::uint32_t timescale = 0;
    // Video: the avcC record. Audio: the AudioSpecificConfig.
    std::vector<std::uint8_t> decoderConfig;
    std::uint16_t width = 0;   // video
    std::uint16_t height = 0;  // video
    // Video: the pixel aspect ratio (pasp), horizontal:vertical; 0:0 writes none (square pixels).
    std::uint32_t pixelAspectH = 0;
    std::uint32_t pixelAspectV = 0;
    std::uint32_t sampleRate = 0;  // audio
    std::uint16_t channels = 0;    // audio
    // The media time (in the track's timescale) that is shown first; media before it is
    // decoded but not shown. Not 0 gives the track an edit list.
    std::int64_t presentationStart = 0;
    // How long the track is shown, in the movie's timescale; 0 shows its media to the end.
    std::uint64_t presentedLength = 0;
    SampleTable samples;

    // Where presentation starts in the stored composition times, which may be shifted up.
    std::uint64_t EditMediaTime() const {
        const std::int64_t time = presentationStart + samples.CompositionShift();
        return time > 0 ? std::uint64_t(time) : 0;
    }
    bool HasEdit() const { return EditMediaTime() != 0 || presentedLength != 0; }
    // The presented length in the movie's timescale.
    std::uint64_t PresentedDuration() const;
    // The width pictures are shown at, pixels stretched by their aspect ratio, in 16.16 fixed point.
    std::uint32_t DisplayWidth() const;
};

// value × multiplier / divisor without overflow for any 64-bit value and 32-bit factors, rounded up.
std::uint64_t ScaleUp(std::uint64_t value, std::uint32_t multiplier, std::uint32_t divisor);
// The same, rounded down.
std::uint64_t ScaleDown(std::uint64_t value, std::uint32_t multiplier, std::uint32_t divisor);

}  // namespace quillon::mp4

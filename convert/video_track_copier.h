#pragma once
// Gathers the H.264 payloads of one track into MP4 samples: one sample per
// access unit (every NAL unit of it, parameter sets included, bytes
// unchanged), or per pair of fields of one frame. A frame lasts one frame, a
// field alone half of one; a sample is sync exactly when its first picture is
// a random access point (IDR, or opened by a recovery point SEI). Pictures are
// shown in the order of their picture order count. Only NAL unit headers (and
// parameter sets and SEI) are read; the bytes themselves are copied by the writer.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/h264/picture_sampler.h"
#include "convert/h264/presentation_timeline.h"
#include "convert/input_window.h"
#include "convert/salvage/video_restart.h"
#include "convert/sample_queue.h"

namespace quillon {

// An access unit larger than this is taken as damaged data.
inline constexpr std::uint64_t MAX_ACCESS_UNIT_SIZE = 64 * 1024 * 1024;

class VideoTrackCopier {
public:
    // `decoderConfig` is the track's stored configuration record: its parameter sets.
    VideoTrackCopier(std::size_t mp4Track, std::uint32_t sampleDuration, std::uint32_t timescale,
                     const h264::DecoderConfig& decoderConfig);

    // False with `error` set when the NAL unit lengths do not fill the payload exactly.
    bool AddPayload(const mp4::InputRange& payload, InputWindow& input, SampleQueue& queue, std::string& error);
    // The payloads that follow come from the next frame block.
    void StartBlock() { restart_.StartBlock(); }
    // Completes the samples still being collected.
    bool Flush(SampleQueue& queue, std::string& error);
    // Gives the writer the presentation times of the track, once every sample is written.
    bool SetPresentation(mp4::Mp4Writer& writer, std::string& error) const;
    // Pictures were lost here (a frame block left out of a salvaged
    // recording): video starts again at the next random access point, so
    // that no picture refers to a lost one. The pictures before it are dropped, and
    // the sample before them lasts until then, so that later samples keep
    // their time against the audio.
    bool MarkGap(SampleQueue& queue, std::string& error);
    // Lengthens the last sample kept by lost time, so that what follows keeps its time.
    void KeepTime(std::int64_t ticks);
    // Where the next sample starts on the 90000 timeline, lost time included.
    std::int64_t NextStart() const { return timeline_.End() + ticksAdded_; }
    // Whether the sample written last can still be lengthened.
    bool HasSample() const { return last_.has_value(); }

    std::uint64_t SamplesWritten() const { return samplesWritten_; }
    std::uint64_t SamplesSeen() const { return samplesSeen_; }  // dropped ones included
    // The end of the last sample on the 90000 timeline.
    std::int64_t End() const { return timeline_.End(); }

    // The duration of every frame on the 90000 timeline, or 0 when it does not fit a sample's duration.
    static std::uint32_t FrameDuration(std::uint32_t sampleDuration, std::uint32_t timescale);

private:
    // The last sample kept: written once what follows it is known, so that a gap can lengthen it.
    struct LastSample {
        SampleQueue::Ticket ticket;
        std::int64_t duration;
        bool sync;
    };
    // The NAL unit's bytes that the sampler reads: of a slice, as many as its header takes.
    bool ReadNalUnit(std::uint64_t offset, std::uint32_t length, std::uint8_t type, InputWindow& input,
                     std::span<const std::uint8_t>& nal) const;
    // `cutByGap`: a gap came before the picture was known to be whole (see VideoRestart).
    bool CompleteSample(const h264::PictureSample& sample, SampleQueue& queue, std::string& error, bool cutByGap = false);
    bool WriteLast(SampleQueue& queue, std::string& error);

    std::size_t mp4Track_;
    h264::PictureSampler sampler_;
    h264::PresentationTimeline timeline_;
    std::optional<SampleQueue::Ticket> pending_;  // opened at the first NAL unit held
    std::vector<mp4::InputRange> held_;           // NAL units not yet in a sample
    std::uint64_t heldSize_ = 0;
    std::uint64_t samplesWritten_ = 0;
    std::uint64_t samplesSeen_ = 0;
    VideoRestart restart_;
    std::int64_t ticksAdded_ = 0;  // lost time kept so far
    std::optional<LastSample> last_;
    bool lastPictureKept_ = false;  // the last picture seen is last_, not one dropped after a gap
};

}  // namespace quillon

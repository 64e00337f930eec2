// Converts recordings made from real H.264 and AAC streams and checks the MP4
// with ffmpeg: it decodes cleanly, and every sample is the bytes, the timing
// and the sync flag it must be.
#include <gtest/gtest.h>

#include <cmath>

#include "convert/conversion_job.h"
#include "tests/convert/recording_conversion.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

using fixtures::RecordingOptions;
using fixtures::VideoPayloads;
namespace fs = std::filesystem;

// The static local is read on the first call and then shared by every parameter of the suite, so
// the returned reference stays valid and must not be modified.
const fixtures::H264Stream& Video() {
    static const auto stream = fixtures::ReadAnnexB(fs::path(QUILLON_FIXTURE_STREAMS) / "video.h264");
    return stream;
}
const fixtures::H264Stream& SlicedVideo() {
    static const auto stream = fixtures::ReadAnnexB(fs::path(QUILLON_FIXTURE_STREAMS) / "slices.h264");
    return stream;
}
const fixtures::AacStream& Audio44k() {
    static const auto stream = fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac");
    return stream;
}
const fixtures::AacStream& Audio48kStereo() {
    static const auto stream = fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio48k.aac");
    return stream;
}

// One row of the suite. The two flags pick the source streams and default to false, so a row that
// gives only a name and options uses video.h264 with the 44.1 kHz audio.
struct FixtureKind {
    const char* name;
    RecordingOptions options;
    bool slicedVideo = false;
    bool stereo48k = false;
};

// Starts from the default options and applies one change, so a row in the table states only what
// differs from the plain recording.
RecordingOptions Options(std::function<void(RecordingOptions&)> change) {
    RecordingOptions options;
    change(options);
    return options;
}

const FixtureKind KINDS[] = {
    {"AccessUnitPerPayload", Options([](auto&) {})},
    {"NalUnitPerPayload", Options([](auto& o) { o.videoPayloads = VideoPayloads::NalUnitPerPayload; })},
    {"NalUnitsWithoutDelimiters", Options([](auto& o) {
         o.videoPayloads = VideoPayloads::NalUnitPerPayload;
         o.keepAccessUnitDelimiters = false;
     })},
    {"MultiSlicePictures", Options([](auto& o) {
         // At 3600 ticks of 90000 a picture lasts 40 ms, so 100 pictures fill the 4 seconds of
         // audio. The two lengths have to be changed together, or the comparison of the track ends
         // at the bottom of the test fails.
         o.videoFrames = 100;
         o.audioSeconds = 4;
         o.videoPayloads = VideoPayloads::NalUnitPerPayload;
         // With one NAL unit per payload and no delimiters, neither the payloads nor a delimiter
         // show where a picture starts; several slices must still end up in one sample.
         o.keepAccessUnitDelimiters = false;
     }), true},
    {"MultiSlicePicturesPerPayload", Options([](auto& o) { o.keepAccessUnitDelimiters = false; }), true},
    {"MinuteOf44kAudio", Options([](auto& o) {
         // 1625 pictures of 40 ms are 65 seconds, the same as the audio.
         o.videoFrames = 1625;
         o.audioSeconds = 65;
         o.framesPerBlock = 25;
     })},
    {"TrackBits0VideoOnly", Options([](auto& o) {
         o.audioSeconds = 0;
         o.layout.trackBits = 0;
     })},
    {"TrackBits1", Options([](auto& o) { o.layout.trackBits = 1; })},
    {"TrackBits8VideoOnly", Options([](auto& o) {
         o.audioSeconds = 0;
         o.layout.trackBits = 8;
     })},
    {"UnknownBoxesEverywhere", Options([](auto& o) { o.layout.unknownBoxes = true; })},
    {"SpixBeforeTracks", Options([](auto& o) { o.layout.spixBeforeTracks = true; })},
    {"UnknownThirdTrack", Options([](auto& o) { o.unknownTrack = true; })},
    {"SndeAudio", Options([](auto& o) { o.audioHandler = "snde"; })},
    {"AudioTrackFirst", Options([](auto& o) { o.audioFirst = true; })},
    {"Stereo48kAudio", Options([](auto&) {}), false, true},
    {"VideoTimescale1000", Options([](auto& o) { o.videoTimescale = 1000; })},
};

// One stream as GStreamer's demuxer must read it: these bytes, each sample `duration` long, sync as given.
struct ExpectedStream {
    const char* pad;
    // Held by reference, so the recording must outlive this struct. The sync flags are held by
    // value because the audio call passes a temporary.
    const std::vector<fixtures::Bytes>& samples;
    std::vector<bool> sync;
    std::int64_t duration;
    std::int64_t timescale;
};

// The fatal assertion on the count leaves only this helper, not the calling test; it also keeps
// the loop from indexing past the expected samples.
void ExpectGStreamerReadsBack(const fs::path& mp4, const ExpectedStream& stream) {
    SCOPED_TRACE(std::string("GStreamer ") + stream.pad);
    const auto demuxed = fixtures::DemuxWithGStreamer(mp4, stream.pad);
    ASSERT_EQ(demuxed.size(), stream.samples.size());
    for (std::size_t i = 0; i < demuxed.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const auto start = std::int64_t(i) * stream.duration;
        EXPECT_TRUE(demuxed[i].bytes == stream.samples[i]);
        EXPECT_EQ(demuxed[i].key, stream.sync[i]);
        EXPECT_EQ(demuxed[i].dtsNs, fixtures::ToNanoseconds(start, stream.timescale));
        EXPECT_EQ(demuxed[i].ptsNs, fixtures::ToNanoseconds(start, stream.timescale));
        // The duration is the difference of two converted times, not a converted duration: 1024
        // ticks at 44100 Hz are about 23219954.65 ns, so in whole nanoseconds neighbouring samples
        // can differ by one.
        EXPECT_EQ(demuxed[i].durationNs, fixtures::ToNanoseconds(start + stream.duration, stream.timescale) -
                                             fixtures::ToNanoseconds(start, stream.timescale));
    }
}

class ConversionOutput : public ::testing::TestWithParam<FixtureKind> {};

// Builds the recording for one row, converts it, and compares the MP4 with the samples the
// recording was built from, first through ffprobe's packets and then through GStreamer's demuxer.
TEST_P(ConversionOutput, SamplesAreBitExactWithTheirTimingAndSyncFlags) {
    const FixtureKind& kind = GetParam();
    const fixtures::AacStream& audio = kind.stereo48k ? Audio48kStereo() : Audio44k();
    const fixtures::Recording recording =
        fixtures::BuildRecording(kind.slicedVideo ? SlicedVideo() : Video(), audio, kind.options);
    const testing::ConvertedRecording converted = testing::ConvertRecording(recording, "output");
    ASSERT_EQ(converted.report.outcome, JOB_OUTCOME_FINISHED) << converted.report.failure;

    const fs::path& mp4 = converted.mp4;
    EXPECT_EQ(fixtures::DecodeErrors(mp4), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    const bool hasVideo = !recording.videoSamples.empty(), hasAudio = !recording.audioSamples.empty();
    // A track that is neither video nor audio must not reach the MP4, so the row with an unknown
    // third track still expects two streams.
    ASSERT_EQ(probe.streams.size(), std::size_t(hasVideo) + std::size_t(hasAudio));

    double videoEnd = 0, audioEnd = 0;
    if (hasVideo) {
        const int stream = probe.StreamOf("video");
        ASSERT_GE(stream, 0);
        EXPECT_EQ(probe.streams[std::size_t(stream)].codec, "h264");
        // The output uses 90000 whatever the recording says, including the row whose video
        // timescale is 1000.
        EXPECT_EQ(probe.streams[std::size_t(stream)].timeBaseDen, 90000);
        const auto packets = probe.PacketsOf(stream);
        ASSERT_EQ(packets.size(), recording.videoSamples.size());
        for (std::size_t i = 0; i < packets.size(); ++i) {
            SCOPED_TRACE("video sample " + std::to_string(i));
            EXPECT_EQ(packets[i].size, recording.videoSamples[i].size());
            EXPECT_EQ(packets[i].adler32, fixtures::Adler32(recording.videoSamples[i]));
            EXPECT_EQ(packets[i].key, recording.videoSync[i]);
            // Times are counted from the sample index, so an error that grows along the track
            // shows up as well as a single wrong duration.
            EXPECT_EQ(packets[i].pts, std::int64_t(i) * 3600);
            EXPECT_EQ(packets[i].duration, 3600);
        }
        // back() is valid here: the recording has video samples and the packet count was asserted
        // to match.
        videoEnd = double(packets.back().pts + packets.back().duration) / 90000;
    }
    if (hasAudio) {
        const int stream = probe.StreamOf("audio");
        ASSERT_GE(stream, 0);
        EXPECT_EQ(probe.streams[std::size_t(stream)].codec, "aac");
        EXPECT_EQ(probe.streams[std::size_t(stream)].timeBaseDen, audio.sampleRate);
        const auto packets = probe.PacketsOf(stream);
        ASSERT_EQ(packets.size(), recording.audioSamples.size());
        for (std::size_t i = 0; i < packets.size(); ++i) {
            SCOPED_TRACE("audio sample " + std::to_string(i));
            EXPECT_EQ(packets[i].adler32, fixtures::Adler32(recording.audioSamples[i]));
            // An AAC frame is 1024 samples and the time base is the sample rate, so these times
            // are exact, with no rounding to 90 kHz.
            EXPECT_EQ(packets[i].pts, std::int64_t(i) * 1024);
            EXPECT_TRUE(packets[i].key);
        }
        audioEnd = double(packets.back().pts + packets.back().duration) / audio.sampleRate;
    }
    if (hasVideo && hasAudio) {
        // The tracks may end at most one audio frame apart, about 23.2 ms at 44.1 kHz and 21.3 ms
        // at 48 kHz, because audio can only end on a frame boundary.
        EXPECT_LE(std::abs(videoEnd - audioEnd), 1024.0 / audio.sampleRate);
    }

    EXPECT_EQ(fixtures::GStreamerPlayProblems(mp4), "");
    if (hasVideo) ExpectGStreamerReadsBack(mp4, {"video_0", recording.videoSamples, recording.videoSync, 3600, 90000});
    if (hasAudio)
        ExpectGStreamerReadsBack(mp4, {"audio_0", recording.audioSamples, std::vector<bool>(recording.audioSamples.size(), true),
                                       1024, audio.sampleRate});
}

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ConversionOutput, ::testing::ValuesIn(KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon

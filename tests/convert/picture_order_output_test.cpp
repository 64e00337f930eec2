// Converts recordings of streams whose pictures are shown out of decoding
// order (B-frames, a B-pyramid, MBAFF interlacing) and checks with ffmpeg and
// GStreamer that the MP4 shows every picture in the encoder's order, at its
// time, in step with the audio; and that a stream without reordering gets no
// composition offsets or edit list at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "convert/conversion_job.h"
#include "tests/convert/recording_conversion.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::VideoPayloads;

constexpr std::int64_t FRAME = 3600;  // 25 frames a second on the 90000 timeline

struct Case {
    const char* name;
    const char* stream;
    bool reorders;
    VideoPayloads payloads;
};

const Case CASES[] = {
    {"BFrames", "bframes2.h264", true, VideoPayloads::AccessUnitPerPayload},
    {"BPyramid", "bframes3-pyramid.h264", true, VideoPayloads::AccessUnitPerPayload},
    {"BPyramidNalUnitPerPayload", "bframes3-pyramid.h264", true, VideoPayloads::NalUnitPerPayload},
    {"Mbaff", "mbaff.h264", true, VideoPayloads::NalUnitPerPayload},
    {"OrderCountType2", "video.h264", false, VideoPayloads::AccessUnitPerPayload},
};

bool FileHolds(const fs::path& path, const std::string& text) {
    const fixtures::Bytes bytes = fixtures::ReadFileBytes(path);
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class PictureOrderOutput : public ::testing::TestWithParam<Case> {};

TEST_P(PictureOrderOutput, PicturesAreShownInTheEncodersOrderInStepWithTheAudio) {
    const Case& c = GetParam();
    const fs::path raw = fs::path(QUILLON_FIXTURE_STREAMS) / c.stream;
    const fixtures::H264Stream video = fixtures::ReadAnnexB(raw);
    const fixtures::AacStream audio = fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac");
    fixtures::RecordingOptions options;
    options.videoFrames = std::min<std::size_t>(video.accessUnits.size(), 200);
    options.audioSeconds = double(options.videoFrames) / 25;
    options.videoPayloads = c.payloads;
    options.keepAccessUnitDelimiters = c.payloads == VideoPayloads::AccessUnitPerPayload;
    const fixtures::Recording recording = fixtures::BuildRecording(video, audio, options);
    const testing::ConvertedRecording converted = testing::ConvertRecording(recording, "picture-order");
    ASSERT_EQ(converted.report.outcome, JOB_OUTCOME_FINISHED) << converted.report.failure;
    const fs::path& mp4 = converted.mp4;
    EXPECT_EQ(fixtures::DecodeErrors(mp4), "");

    // Samples: the bytes of each access unit in decoding order, each at its own frame time.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    const auto packets = probe.PacketsOf(probe.StreamOf("video"));
    ASSERT_EQ(packets.size(), recording.videoSamples.size());
    std::vector<std::int64_t> shownAt;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE("video sample " + std::to_string(i));
        EXPECT_EQ(packets[i].adler32, fixtures::Adler32(recording.videoSamples[i]));
        EXPECT_EQ(packets[i].key, recording.videoSync[i]);
        EXPECT_EQ(packets[i].duration, FRAME);
        shownAt.push_back(packets[i].pts);
    }
    std::sort(shownAt.begin(), shownAt.end());
    for (std::size_t i = 0; i < shownAt.size(); ++i) EXPECT_EQ(shownAt[i], std::int64_t(i) * FRAME) << i;

    // Decoded pictures: ffmpeg gives the same pictures from the MP4 as from the raw stream, in the same order.
    const auto fromMp4 = fixtures::DecodeVideoFrames(mp4);
    auto fromRaw = fixtures::DecodeVideoFrames(raw);
    fromRaw.resize(std::min(fromRaw.size(), options.videoFrames));
    ASSERT_EQ(fromMp4.size(), fromRaw.size());
    for (std::size_t i = 0; i < fromMp4.size(); ++i) {
        EXPECT_EQ(fromMp4[i].md5, fromRaw[i].md5) << "picture " << i;
        if (i > 0) {
            EXPECT_GT(fromMp4[i].pts, fromMp4[i - 1].pts) << "picture " << i;
        }
    }

    // GStreamer shows every picture once, from time 0, one frame apart, and ends after the last.
    const auto playback = fixtures::PlayVideoWithGStreamer(mp4);
    ASSERT_EQ(playback.framesNs.size(), options.videoFrames);
    for (std::size_t i = 0; i < playback.framesNs.size(); ++i)
        EXPECT_EQ(playback.framesNs[i], std::int64_t(i) * 40000000) << "picture " << i;
    EXPECT_EQ(playback.endNs, std::int64_t(options.videoFrames) * 40000000);

    const auto audioPackets = probe.PacketsOf(probe.StreamOf("audio"));
    ASSERT_FALSE(audioPackets.empty());
    const double videoEnd = double(shownAt.back() + FRAME) / 90000;
    const double audioEnd = double(audioPackets.back().pts + audioPackets.back().duration) / audio.sampleRate;
    EXPECT_LE(std::abs(videoEnd - audioEnd), double(FRAME) / 90000);

    EXPECT_EQ(FileHolds(mp4, "ctts"), c.reorders);
    EXPECT_EQ(FileHolds(mp4, "elst"), c.reorders);
}

INSTANTIATE_TEST_SUITE_P(Streams, PictureOrderOutput, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon

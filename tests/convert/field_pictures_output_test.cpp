// Converts a recording of field pictures and checks with ffmpeg that two
// fields of one frame make one sample of a frame's duration, and a field
// alone one of half a frame. No encoder here makes field pictures, so the
// stream is written from headers: ffmpeg reads the samples back (bytes,
// times, sync flags) without decoding them.
#include <gtest/gtest.h>

#include "convert/conversion_job.h"
#include "tests/convert/h264/synthetic_headers.h"
#include "tests/convert/recording_conversion.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using testing::SliceFields;

// Only 'B' gives a bottom field; any other character gives a top field. The remaining slice fields
// keep their defaults.
SliceFields Field(char parity, std::uint32_t frameNum, std::uint32_t lsb) {
    return {.frameNum = frameNum, .fieldPic = true, .bottomField = parity == 'B', .picOrderCntLsb = lsb};
}

struct ExpectedSample {
    // Indexes into the access units: two for a pair of fields, one for a frame or a field alone.
    std::vector<std::size_t> accessUnits;  // of the stream, in order
    std::int64_t pts;
    std::int64_t duration;
};

class FieldPicturesOutput : public ::testing::TestWithParam<fixtures::VideoPayloads> {};

TEST_P(FieldPicturesOutput, FieldPairsAreOneSampleAndFieldsAloneHalfAFrame) {
    testing::SpsFields sps;
    // H.264 allows field pictures only when this flag is off; the slice headers are written to
    // match this SPS.
    sps.frameMbsOnly = false;
    const testing::PpsFields pps;
    fixtures::H264Stream video;
    video.firstSps = testing::MakeSps(sps);
    video.firstPps = testing::MakePps(pps);
    // Two neighbouring fields pair up when they have opposite parity and the same frame number, in
    // either order: units 6 and 7 are bottom then top. Unit 4 stays alone because unit 5 is a
    // whole frame, and unit 8 because nothing follows.
    const SliceFields slices[] = {
        {.nalRefIdc = 3, .idr = true, .sliceType = 2, .fieldPic = true},
        Field('B', 0, 1),
        Field('T', 1, 4), Field('B', 1, 5),
        Field('T', 2, 8),  // alone: a frame follows
        {.frameNum = 3, .picOrderCntLsb = 12},
        Field('B', 4, 17), Field('T', 4, 16),  // bottom first
        Field('B', 5, 21),  // alone at the end
    };
    for (const SliceFields& slice : slices) {
        video.accessUnits.push_back({testing::MakeAccessUnitDelimiter()});
        // The size is tested after the push, so it is 1 only for the first access unit, which gets
        // the order delimiter, SPS, PPS, slice.
        if (video.accessUnits.size() == 1) video.accessUnits.back().insert(video.accessUnits.back().end(), {video.firstSps, video.firstPps});
        video.accessUnits.back().push_back(testing::MakeSlice(slice, sps, pps));
    }
    // Nine access units make six samples. Each time is the sum of the durations before it: the
    // lone field at 7200 lasts 1800, so the frame after it starts at 9000.
    const ExpectedSample expected[] = {
        {{0, 1}, 0, 3600}, {{2, 3}, 3600, 3600}, {{4}, 7200, 1800}, {{5}, 9000, 3600}, {{6, 7}, 12600, 3600}, {{8}, 16200, 1800},
    };

    fixtures::RecordingOptions options;
    // Counts access units here, so a single field counts as one.
    options.videoFrames = video.accessUnits.size();
    options.audioSeconds = 0.5;
    options.videoPayloads = GetParam();
    // In the NAL unit run the delimiters are dropped, so the pictures and their pairs have to be
    // recognised from the slice headers alone.
    options.keepAccessUnitDelimiters = GetParam() == fixtures::VideoPayloads::AccessUnitPerPayload;
    const fixtures::Recording recording =
        fixtures::BuildRecording(video, fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac"), options);
    const testing::ConvertedRecording converted = testing::ConvertRecording(recording, "fields");
    ASSERT_EQ(converted.report.outcome, JOB_OUTCOME_FINISHED) << converted.report.failure;

    const fixtures::MediaProbe probe = fixtures::ProbeMedia(converted.mp4);
    const auto packets = probe.PacketsOf(probe.StreamOf("video"));
    ASSERT_EQ(packets.size(), std::size(expected));
    for (std::size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE("video sample " + std::to_string(i));
        Bytes bytes;
        // The recording keeps one entry per access unit, so a pair is expected as the bytes of
        // both fields joined in stream order, even when the bottom field comes first.
        for (std::size_t unit : expected[i].accessUnits)
            bytes.insert(bytes.end(), recording.videoSamples[unit].begin(), recording.videoSamples[unit].end());
        EXPECT_EQ(packets[i].size, bytes.size());
        EXPECT_EQ(packets[i].adler32, fixtures::Adler32(bytes));
        // Only the first sample holds the IDR field; its second field is not IDR, and the pair
        // still counts as a sync sample.
        EXPECT_EQ(packets[i].key, i == 0);
        EXPECT_EQ(packets[i].pts, expected[i].pts);
        // Decoding and presentation times are equal because no picture in this stream is shown out
        // of order.
        EXPECT_EQ(packets[i].dts, expected[i].pts);
        EXPECT_EQ(packets[i].duration, expected[i].duration);
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, FieldPicturesOutput,
                         ::testing::Values(fixtures::VideoPayloads::AccessUnitPerPayload,
                                           fixtures::VideoPayloads::NalUnitPerPayload),
                         [](const auto& info) {
                             return info.param == fixtures::VideoPayloads::AccessUnitPerPayload ? "AccessUnitPerPayload"
                                                                                                 : "NalUnitPerPayload";
                         });

}  // namespace
}  // namespace quillon

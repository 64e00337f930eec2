// Recordings of plain H.264 (one SPS and PPS, square pixels, the size the
// SPS gives, IDR pictures) convert to exactly the bytes they always did:
// changes for rarer streams must leave these files alone, and only a
// deliberate change of the format may move the digests. The recordings are
// written here from fixed headers and bytes, so that no encoder version moves them.
#include <gtest/gtest.h>

#include "convert/conversion_job.h"
#include "tests/convert/h264/synthetic_headers.h"
#include "tests/convert/recording_conversion.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

using fixtures::Bytes;

struct Picture {
    testing::SliceFields slice;
    bool parameterSets = false;
};

fixtures::Recording Record(const testing::SpsFields& sps, const std::vector<Picture>& pictures) {
    const testing::PpsFields pps;
    fixtures::H264Stream video;
    video.firstSps = testing::MakeSps(sps);
    video.firstPps = testing::MakePps(pps);
    for (const Picture& picture : pictures) {
        std::vector<Bytes> nalUnits{testing::MakeAccessUnitDelimiter()};
        if (picture.parameterSets) nalUnits.insert(nalUnits.end(), {video.firstSps, video.firstPps});
        nalUnits.push_back(testing::MakeSlice(picture.slice, sps, pps));
        video.accessUnits.push_back(nalUnits);
    }
    fixtures::AacStream audio;
    audio.sampleRate = 44100;
    audio.channels = 2;
    audio.audioSpecificConfig = {0x12, 0x10};
    for (std::size_t i = 0; i < 40; ++i) audio.frames.push_back(Bytes(20 + i % 7, std::uint8_t(i)));
    fixtures::RecordingOptions options;
    options.videoFrames = pictures.size();
    options.audioSeconds = 0.5;
    return fixtures::BuildRecording(video, audio, options);
}

// 160x120: ten macroblocks by eight, four lines cropped at the bottom.
testing::SpsFields Sps(bool frameMbsOnly) {
    testing::SpsFields sps;
    sps.frameMbsOnly = frameMbsOnly;
    sps.crop = std::array<std::uint32_t, 4>{0, 0, 0, frameMbsOnly ? 4u : 2u};
    sps.maxNumReorderFrames = 1;
    return sps;
}

std::vector<Picture> FramesWithReordering() {
    std::vector<Picture> pictures;
    for (std::uint32_t gop = 0; gop < 3; ++gop) {
        pictures.push_back({{.nalRefIdc = 3, .idr = true, .sliceType = 7, .idrPicId = gop}, true});
        for (std::uint32_t i = 0; i < 3; ++i) {
            pictures.push_back({{.frameNum = i + 1, .picOrderCntLsb = 4 * i + 4}});
            pictures.push_back({{.nalRefIdc = 0, .sliceType = 1, .frameNum = i + 2, .picOrderCntLsb = 4 * i + 2}});
        }
    }
    return pictures;
}

std::vector<Picture> FieldPairs() {
    std::vector<Picture> pictures{{{.nalRefIdc = 3, .idr = true, .sliceType = 2, .fieldPic = true}, true},
                                  {{.fieldPic = true, .bottomField = true, .picOrderCntLsb = 1}}};
    for (std::uint32_t frame = 1; frame < 8; ++frame) {
        pictures.push_back({{.frameNum = frame, .fieldPic = true, .picOrderCntLsb = 4 * frame}});
        pictures.push_back({{.frameNum = frame, .fieldPic = true, .bottomField = true, .picOrderCntLsb = 4 * frame + 1}});
    }
    return pictures;
}

struct Case {
    const char* name;
    fixtures::Recording recording;
    const char* sha256;
};

TEST(OutputIdentity, PlainRecordingsGiveTheSameBytesAsBefore) {
    const Case cases[] = {
        {"FramesWithReordering", Record(Sps(true), FramesWithReordering()),
         "a792af1f6e3ca905f803b00ef3360dbc67422764a564a8fcdb3a2e35c42fceb3"},
        {"FieldPairs", Record(Sps(false), FieldPairs()), "2109784a2c5626c0128414ad6c248445c520a17da4424d5c4fcf36530e490a92"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ConvertedRecording converted = testing::ConvertRecording(c.recording, c.name);
        ASSERT_EQ(converted.report.outcome, JOB_OUTCOME_FINISHED) << converted.report.failure;
        EXPECT_TRUE(converted.report.notes.empty());
        const std::string sum = fixtures::RunCommand("sha256sum " + fixtures::ShellQuote(converted.mp4.string()));
        EXPECT_EQ(sum.substr(0, 64), c.sha256);
    }
}

}  // namespace
}  // namespace quillon

// Converts recordings of the rarer structures a legal H.264 stream may have
// and checks the MP4 with ffmpeg and GStreamer against the raw stream: one
// sample per picture with its bytes, sync flags at IDR pictures and recovery
// points, presentation times that follow one another, the same decoded
// pictures; and the description (avcC, pasp, track size) as both read it.
// Streams come from x264 where it can make them, from headers written here
// where it cannot (ffmpeg and GStreamer then read the samples without decoding them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>

#include "convert/conversion_job.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/convert/h264/synthetic_headers.h"
#include "tests/convert/recording_conversion.h"
#include "tests/fixtures/damaged_recording.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::VideoPayloads;
using AccessUnits = std::vector<std::vector<Bytes>>;

constexpr std::int64_t FRAME = 3600;  // 25 frames a second on the 90000 timeline

std::uint8_t TypeOf(const Bytes& nal) { return nal[0] & 0x1F; }

struct ExpectedSample {
    Bytes bytes;  // length-prefixed NAL units
    bool sync = false;
    std::optional<std::int64_t> duration = FRAME;  // checked when given
    std::optional<std::int64_t> pts = std::nullopt;  // checked when given; otherwise only that the times follow one another
};

struct StreamCase {
    std::string name;
    AccessUnits recorded;  // one payload each, or one per NAL unit
    VideoPayloads payloads = VideoPayloads::AccessUnitPerPayload;
    Bytes decoderConfig;   // empty: the first SPS and PPS
    fixtures::H264Stream stream;  // gives the first SPS and PPS
    std::vector<ExpectedSample> samples;
    Bytes raw;  // the stream as ffmpeg reads it raw; empty when nothing here decodes it
    std::uint16_t recordedWidth = 160, recordedHeight = 120;
};

fixtures::H264Stream Fixture(const char* name) { return fixtures::ReadAnnexB(fs::path(QUILLON_FIXTURE_STREAMS) / name); }

AccessUnits FirstUnits(const fixtures::H264Stream& stream, std::size_t from, std::size_t count) {
    return AccessUnits(stream.accessUnits.begin() + std::ptrdiff_t(from),
                       stream.accessUnits.begin() + std::ptrdiff_t(std::min(from + count, stream.accessUnits.size())));
}

bool HasIdr(const std::vector<Bytes>& nalUnits) {
    return std::any_of(nalUnits.begin(), nalUnits.end(), [](const Bytes& n) { return TypeOf(n) == 5; });
}
// x264 starts the SEI of a recovery point with its payload type.
bool HasRecoveryPoint(const std::vector<Bytes>& nalUnits) {
    return std::any_of(nalUnits.begin(), nalUnits.end(), [](const Bytes& n) { return TypeOf(n) == 6 && n[1] == 6; });
}

// One sample per recorded access unit, sync at IDR pictures and recovery points.
std::vector<ExpectedSample> SamplePerAccessUnit(const AccessUnits& units) {
    std::vector<ExpectedSample> samples;
    for (const auto& nalUnits : units)
        samples.push_back({fixtures::LengthPrefixed(nalUnits), HasIdr(nalUnits) || HasRecoveryPoint(nalUnits), FRAME});
    return samples;
}

StreamCase RealStream(const std::string& name, const char* file, std::size_t from = 0, std::size_t count = 50) {
    StreamCase c;
    c.name = name;
    c.stream = Fixture(file);
    c.recorded = FirstUnits(c.stream, from, count);
    c.samples = SamplePerAccessUnit(c.recorded);
    c.raw = fixtures::AnnexB(c.recorded);
    return c;
}

Bytes DecoderConfigOf(const std::vector<Bytes>& sps, const std::vector<Bytes>& pps) {
    Bytes record{1, sps[0][1], sps[0][2], sps[0][3], 0xFF, std::uint8_t(0xE0 | sps.size())};
    const auto put = [&](const Bytes& unit) {
        record.insert(record.end(), {std::uint8_t(unit.size() >> 8), std::uint8_t(unit.size())});
        record.insert(record.end(), unit.begin(), unit.end());
    };
    for (const Bytes& unit : sps) put(unit);
    record.push_back(std::uint8_t(pps.size()));
    for (const Bytes& unit : pps) put(unit);
    return record;
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    char digits[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// The stream sends no parameter set in band: only the record's second SPS
// and second PPS are the stream's own, so a converter that keeps one of
// each makes an MP4 without a decodable picture.
StreamCase ParameterSetsOnlyInTheRecord() {
    StreamCase c = RealStream("ParameterSetsOnlyInTheRecord", "video.h264");
    for (auto& nalUnits : c.recorded)
        std::erase_if(nalUnits, [](const Bytes& n) { return TypeOf(n) == 7 || TypeOf(n) == 8; });
    c.samples = SamplePerAccessUnit(c.recorded);
    const Bytes otherSps = testing::MakeSps({.profileIdc = c.stream.firstSps[1], .id = 1});
    const Bytes otherPps = testing::MakePps({.id = 1, .spsId = 1});
    c.decoderConfig = DecoderConfigOf({c.stream.firstSps, otherSps}, {otherPps, c.stream.firstPps});
    return c;
}

StreamCase UnitsAfterTheLastPicture() {
    StreamCase c = RealStream("UnitsAfterTheLastPicture", "video.h264");
    // The recording stops between the units of a picture: a delimiter and parameter sets are all there is of it.
    const std::vector<Bytes> rest = {testing::MakeAccessUnitDelimiter(), c.stream.firstSps, c.stream.firstPps};
    c.recorded.push_back(rest);
    const Bytes tail = fixtures::LengthPrefixed(rest);
    c.samples.back().bytes.insert(c.samples.back().bytes.end(), tail.begin(), tail.end());
    c.raw = fixtures::AnnexB(c.recorded);
    return c;
}

// Base-view slices each after a prefix NAL unit, and a second view's slice
// after them, as MVC and SVC streams have them; each unit its own payload
// and no delimiters, so that only the units tell the pictures apart.
StreamCase PrefixAndExtensionUnits() {
    StreamCase c = RealStream("PrefixAndExtensionUnits", "slices.h264");
    c.payloads = VideoPayloads::NalUnitPerPayload;
    for (auto& nalUnits : c.recorded) {
        std::vector<Bytes> withPrefixes;
        for (const Bytes& nal : nalUnits) {
            if (TypeOf(nal) == 9) continue;
            if (TypeOf(nal) == 1 || TypeOf(nal) == 5) withPrefixes.push_back(testing::MakePrefixNalUnit(TypeOf(nal) == 5));
            withPrefixes.push_back(nal);
        }
        withPrefixes.push_back(testing::MakeSliceExtension());
        nalUnits = std::move(withPrefixes);
    }
    c.samples = SamplePerAccessUnit(c.recorded);
    return c;  // the raw stream stays the one without the units that decoders here leave aside
}

// Pictures of three colour planes, each plane its own slices.
StreamCase SeparateColourPlanes() {
    StreamCase c;
    c.name = "SeparateColourPlanes";
    const testing::SpsFields sps{.profileIdc = 244, .chromaFormatIdc = 3, .separateColourPlane = true, .heightInMbs = 8,
                                 .crop = std::array<std::uint32_t, 4>{0, 0, 0, 8}};
    const testing::PpsFields pps;
    c.stream.firstSps = testing::MakeSps(sps);
    c.stream.firstPps = testing::MakePps(pps);
    c.payloads = VideoPayloads::NalUnitPerPayload;
    for (std::uint32_t picture = 0; picture < 6; ++picture) {
        std::vector<Bytes> nalUnits;
        if (picture == 0) nalUnits = {c.stream.firstSps, c.stream.firstPps};
        for (std::uint32_t plane : {0u, 2u, 1u}) {
            for (std::uint32_t firstMb : {0u, 40u}) {
                testing::SliceFields slice{.firstMbInSlice = firstMb, .colourPlaneId = plane, .frameNum = picture,
                                           .picOrderCntLsb = 2 * picture};
                if (picture == 0) slice = {.nalRefIdc = 3, .idr = true, .firstMbInSlice = firstMb, .sliceType = 2,
                                           .colourPlaneId = plane};
                nalUnits.push_back(testing::MakeSlice(slice, sps, pps));
            }
        }
        c.recorded.push_back(nalUnits);
        c.samples.push_back({fixtures::LengthPrefixed(nalUnits), picture == 0, FRAME, std::int64_t(picture) * FRAME});
    }
    return c;
}

// Field pairs whose first field resets the memory: its second field has frame_num 0.
StreamCase MemoryResetInAFirstField() {
    StreamCase c;
    c.name = "MemoryResetInAFirstField";
    testing::SpsFields sps;
    sps.frameMbsOnly = false;
    const testing::PpsFields pps;
    c.stream.firstSps = testing::MakeSps(sps);
    c.stream.firstPps = testing::MakePps(pps);
    const auto field = [&](char parity, std::uint32_t frameNum, std::uint32_t lsb, bool reset = false) {
        return testing::SliceFields{.frameNum = frameNum, .fieldPic = true, .bottomField = parity == 'B',
                                    .picOrderCntLsb = lsb, .memoryManagementReset = reset};
    };
    const std::vector<std::pair<testing::SliceFields, testing::SliceFields>> pairs = {
        {{.nalRefIdc = 3, .idr = true, .sliceType = 2, .fieldPic = true}, field('B', 0, 1)},
        {field('T', 1, 4, true), field('B', 0, 1)},
        {field('T', 1, 4), field('B', 1, 5)},
        {field('T', 2, 8, true), field('B', 0, 1)},
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        Bytes bytes;
        for (const testing::SliceFields& slice : {pairs[i].first, pairs[i].second}) {
            std::vector<Bytes> nalUnits{testing::MakeAccessUnitDelimiter()};
            if (c.recorded.empty()) nalUnits.insert(nalUnits.end(), {c.stream.firstSps, c.stream.firstPps});
            nalUnits.push_back(testing::MakeSlice(slice, sps, pps));
            c.recorded.push_back(nalUnits);
            const Bytes unit = fixtures::LengthPrefixed(nalUnits);
            bytes.insert(bytes.end(), unit.begin(), unit.end());
        }
        c.samples.push_back({bytes, i == 0, FRAME, std::int64_t(i) * FRAME});
    }
    return c;
}

// B pictures whose headers weight 32 references in each list: hundreds of bytes before the marking.
StreamCase LongSliceHeaders() {
    StreamCase c;
    c.name = "LongSliceHeaders";
    const testing::SpsFields sps;
    const testing::PpsFields pps{.weightedBipredIdc = 1};
    c.stream.firstSps = testing::MakeSps(sps);
    c.stream.firstPps = testing::MakePps(pps);
    struct Picture {
        testing::SliceFields slice;
        std::int64_t shownAt;  // in frames
    };
    const Picture pictures[] = {
        {{.nalRefIdc = 3, .idr = true, .sliceType = 2}, 0},
        {{.frameNum = 1, .picOrderCntLsb = 8}, 2},
        {{.nalRefIdc = 0, .sliceType = 1, .frameNum = 2, .picOrderCntLsb = 4, .weightedRefs = 32}, 1},
        {{.frameNum = 2, .picOrderCntLsb = 16}, 4},
        {{.nalRefIdc = 0, .sliceType = 1, .frameNum = 3, .picOrderCntLsb = 12, .weightedRefs = 32}, 3},
    };
    for (const Picture& picture : pictures) {
        std::vector<Bytes> nalUnits{testing::MakeAccessUnitDelimiter()};
        if (c.recorded.empty()) nalUnits.insert(nalUnits.end(), {c.stream.firstSps, c.stream.firstPps});
        nalUnits.push_back(testing::MakeSlice(picture.slice, sps, pps));
        EXPECT_TRUE(nalUnits.back().size() < 100 || nalUnits.back().size() > 700);
        c.recorded.push_back(nalUnits);
        c.samples.push_back({fixtures::LengthPrefixed(nalUnits), picture.slice.idr, FRAME, picture.shownAt * FRAME});
    }
    return c;
}

struct Output {
    fixtures::Recording recording;
    testing::ConvertedRecording converted;
};

Output Convert(const StreamCase& c, const ConversionOptions& conversion = {}, std::optional<std::size_t> damagedBlock = {}) {
    fixtures::H264Stream stream = c.stream;
    stream.accessUnits = c.recorded;
    fixtures::RecordingOptions options;
    options.videoFrames = c.recorded.size();
    options.audioSeconds = double(c.recorded.size()) / 25;
    options.videoPayloads = c.payloads;
    options.videoDecoderConfig = c.decoderConfig;
    options.videoWidth = c.recordedWidth;
    options.videoHeight = c.recordedHeight;
    const auto audio = fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac");
    Output output{fixtures::BuildRecording(stream, audio, options), {}};
    if (damagedBlock)
        output.recording.file = fixtures::Damaged(output.recording.file, fixtures::Damage::BROKEN_NAL_LENGTHS, *damagedBlock);
    output.converted = testing::ConvertRecording(output.recording, "h264-" + c.name, conversion);
    return output;
}

// Presentation: every sample starts where the one shown before it ends, from 0.
void ExpectTimesFollowOneAnother(std::vector<std::pair<std::int64_t, std::int64_t>> shown) {
    std::sort(shown.begin(), shown.end());
    std::int64_t end = 0;
    for (const auto& [pts, duration] : shown) {
        EXPECT_EQ(pts, end);
        end = pts + duration;
    }
}

void ExpectSamples(const StreamCase& c, const fs::path& mp4) {
    SCOPED_TRACE(c.name);
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4, "0:v");
    const auto packets = probe.PacketsOf(probe.StreamOf("video"));
    ASSERT_EQ(packets.size(), c.samples.size());
    std::vector<std::pair<std::int64_t, std::int64_t>> shown;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE("ffmpeg, sample " + std::to_string(i));
        EXPECT_EQ(packets[i].size, c.samples[i].bytes.size());
        EXPECT_EQ(packets[i].adler32, fixtures::Adler32(c.samples[i].bytes));
        EXPECT_EQ(packets[i].key, c.samples[i].sync);
        if (c.samples[i].duration) {
            EXPECT_EQ(packets[i].duration, *c.samples[i].duration);
        }
        if (c.samples[i].pts) {
            EXPECT_EQ(packets[i].pts, *c.samples[i].pts);
        }
        shown.emplace_back(packets[i].pts, packets[i].duration);
    }
    ExpectTimesFollowOneAnother(shown);

    const auto demuxed = fixtures::DemuxWithGStreamer(mp4, "video_0");
    ASSERT_EQ(demuxed.size(), c.samples.size());
    shown.clear();
    const std::int64_t start = demuxed.empty() ? 0 : std::min_element(demuxed.begin(), demuxed.end(), [](auto& a, auto& b) {
                                                         return a.ptsNs < b.ptsNs;
                                                     })->ptsNs;
    for (std::size_t i = 0; i < demuxed.size(); ++i) {
        SCOPED_TRACE("GStreamer, sample " + std::to_string(i));
        EXPECT_EQ(demuxed[i].bytes, c.samples[i].bytes);
        EXPECT_EQ(demuxed[i].key, c.samples[i].sync);
        if (c.samples[i].duration) {
            EXPECT_EQ(demuxed[i].durationNs, fixtures::ToNanoseconds(*c.samples[i].duration, 90000));
        }
        shown.emplace_back(demuxed[i].ptsNs - start, demuxed[i].durationNs);
    }
    std::sort(shown.begin(), shown.end());
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i].first, shown[i - 1].first) << i;
}

// ffmpeg decodes the same pictures from the MP4 as from the raw stream (it
// leaves out those before a recovery point completes); GStreamer shows every
// picture, one frame apart, ffmpeg's among them.
void ExpectPictures(const StreamCase& c, const fs::path& mp4) {
    SCOPED_TRACE(c.name);
    const fs::path raw = mp4.parent_path() / "raw.h264";
    fixtures::WriteFileBytes(raw, c.raw);
    const auto fromRaw = fixtures::DecodeVideoFrames(raw);
    const auto fromMp4 = fixtures::DecodeVideoFrames(mp4);
    ASSERT_FALSE(fromRaw.empty());
    ASSERT_EQ(fromMp4.size(), fromRaw.size());
    for (std::size_t i = 0; i < fromMp4.size(); ++i) {
        EXPECT_EQ(fromMp4[i].md5, fromRaw[i].md5) << "picture " << i;
        if (i > 0) {
            EXPECT_GT(fromMp4[i].pts, fromMp4[i - 1].pts) << "picture " << i;
        }
    }
    // GStreamer shows the pictures that ffmpeg leaves out too: ffmpeg's are its last ones.
    const auto fromGStreamer = fixtures::DecodeVideoWithGStreamer(mp4);
    ASSERT_GE(fromGStreamer.size(), fromRaw.size());
    const std::size_t skipped = fromGStreamer.size() - fromRaw.size();
    for (std::size_t i = 0; i < fromRaw.size(); ++i)
        EXPECT_EQ(fromGStreamer[skipped + i], fromRaw[i].md5) << "GStreamer, picture " << skipped + i;
    EXPECT_EQ(fixtures::GStreamerPlayProblems(mp4), "");
    const auto playback = fixtures::PlayVideoWithGStreamer(mp4);
    EXPECT_EQ(playback.framesNs.size(), c.samples.size());
    for (std::size_t i = 1; i < playback.framesNs.size(); ++i)
        EXPECT_EQ(playback.framesNs[i] - playback.framesNs[i - 1], 40000000) << "picture " << i;
}

StreamCase Build(const char* name) {
    const std::string n = name;
    if (n == "ParameterSetsOnlyInTheRecord") return ParameterSetsOnlyInTheRecord();
    if (n == "HighProfile422TenBits") return RealStream(n, "high422-10bit.h264");
    if (n == "UnitsAfterTheLastPicture") return UnitsAfterTheLastPicture();
    if (n == "PrefixAndExtensionUnits") {
        StreamCase c = PrefixAndExtensionUnits();
        c.raw = fixtures::AnnexB(FirstUnits(Fixture("slices.h264"), 0, 50));
        return c;
    }
    // No IDR picture at all: the recording starts at the second recovery point.
    if (n == "IntraRefreshWithoutIdr") return RealStream(n, "intra-refresh.h264", 25, 75);
    if (n == "OpenGopWithoutIdr") return RealStream(n, "open-gop.h264", 25, 75);
    if (n == "SeparateColourPlanes") return SeparateColourPlanes();
    if (n == "MemoryResetInAFirstField") return MemoryResetInAFirstField();
    if (n == "LongSliceHeaders") return LongSliceHeaders();
    throw std::invalid_argument(n);
}

class H264StructuresOutput : public ::testing::TestWithParam<const char*> {};

TEST_P(H264StructuresOutput, OneSamplePerPictureAsTheRawStreamHasThem) {
    const StreamCase c = Build(GetParam());
    ASSERT_FALSE(c.samples.empty());
    const Output output = Convert(c);
    ASSERT_EQ(output.converted.report.outcome, JOB_OUTCOME_FINISHED) << output.converted.report.failure;
    ExpectSamples(c, output.converted.mp4);
    if (!c.raw.empty()) ExpectPictures(c, output.converted.mp4);
}

INSTANTIATE_TEST_SUITE_P(Streams, H264StructuresOutput,
                         ::testing::Values("ParameterSetsOnlyInTheRecord", "HighProfile422TenBits",
                                           "UnitsAfterTheLastPicture", "PrefixAndExtensionUnits",
                                           "IntraRefreshWithoutIdr", "OpenGopWithoutIdr", "SeparateColourPlanes",
                                           "MemoryResetInAFirstField", "LongSliceHeaders"),
                         [](const auto& info) { return std::string(info.param); });

TEST(H264Salvage, VideoResumesAfterAGapAtTheNextRecoveryPoint) {
    // Five pictures a block; the fourth block is lost, and the next recovery point is picture 25.
    StreamCase c = RealStream("SalvagedIntraRefresh", "intra-refresh.h264", 25, 75);
    const std::vector<ExpectedSample> all = c.samples;
    c.samples.assign(all.begin(), all.begin() + 15);
    c.samples.back().duration.reset();  // it lasts until video resumes, by the rules of salvage
    c.samples.insert(c.samples.end(), all.begin() + 25, all.end());
    const Output output = Convert(c, {.salvage = true}, 3);
    ASSERT_EQ(output.converted.report.outcome, JOB_OUTCOME_FINISHED) << output.converted.report.failure;
    EXPECT_EQ(output.converted.report.salvage.blocksLost, 1u);
    ExpectSamples(c, output.converted.mp4);
}

std::uint32_t Be32At(const Bytes& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 | std::uint32_t(bytes.at(at + 2)) << 8 |
           bytes.at(at + 3);
}

TEST(H264Description, TheAvcCHoldsEveryParameterSetOfTheRecord) {
    const StreamCase c = ParameterSetsOnlyInTheRecord();
    const Output output = Convert(c);
    ASSERT_EQ(output.converted.report.outcome, JOB_OUTCOME_FINISHED) << output.converted.report.failure;
    // A Constrained Baseline record with 4-byte lengths is the avcC as it is.
    EXPECT_EQ(fixtures::CapsField(fixtures::GStreamerVideoCaps(output.converted.mp4), "codec_data"), Hex(c.decoderConfig));
}

TEST(H264Description, TheHighProfileFieldsComeFromTheSps) {
    const StreamCase c = RealStream("HighFields", "high422-10bit.h264", 0, 5);
    const Output output = Convert(c);
    ASSERT_EQ(output.converted.report.outcome, JOB_OUTCOME_FINISHED) << output.converted.report.failure;
    const std::string avcC = fixtures::CapsField(fixtures::GStreamerVideoCaps(output.converted.mp4), "codec_data");
    EXPECT_EQ(avcC.substr(0, 4), "017a");  // profile_idc 122
    // 4:2:2, 10-bit luma and chroma, no SPS extension.
    ASSERT_GE(avcC.size(), 8u);
    EXPECT_EQ(avcC.substr(avcC.size() - 8), "fefafa00");
}

TEST(H264Description, NonSquarePixelsGetPaspAndAWiderTrackTheSpsGivesTheSize) {
    // 160x90 pictures of 4:3 pixels; the recording says 160x120.
    const StreamCase c = RealStream("NonSquarePixels", "sar4-3.h264");
    const Output output = Convert(c);
    ASSERT_EQ(output.converted.report.outcome, JOB_OUTCOME_FINISHED) << output.converted.report.failure;
    const fs::path& mp4 = output.converted.mp4;
    EXPECT_EQ(output.converted.report.notes,
              std::vector<std::string>{"video track 0: the recording gives the video as 160x120, its SPS as 160x90; the SPS is followed"});

    const std::string caps = fixtures::GStreamerVideoCaps(mp4);
    EXPECT_EQ(fixtures::CapsField(caps, "pixel-aspect-ratio"), "4/3");
    EXPECT_EQ(fixtures::CapsField(caps, "width"), "160");
    EXPECT_EQ(fixtures::CapsField(caps, "height"), "90");
    const std::string streams = fixtures::RunCommand(std::string(QUILLON_FFPROBE) +
                                                     " -v error -select_streams v -show_entries stream=width,height,sample_aspect_ratio -of csv=p=0 " +
                                                     fixtures::ShellQuote(mp4.string()));
    EXPECT_EQ(streams, "160,90,4:3\n");
    // The track is shown 160 x 4/3 wide, in 16.16 fixed point.
    const Bytes file = fixtures::ReadFileBytes(mp4);
    const std::size_t tkhd = testing::FindCode(file, "tkhd");
    EXPECT_EQ(Be32At(file, tkhd + 80), (160u << 16) * 4 / 3);
    EXPECT_EQ(Be32At(file, tkhd + 84), 90u << 16);
    ExpectSamples(c, mp4);
    ExpectPictures(c, mp4);
}

TEST(H264Description, ABrokenRecordFailsTheJobWithItsReason) {
    StreamCase c = RealStream("BrokenRecord", "video.h264", 0, 5);
    c.decoderConfig = DecoderConfigOf({c.stream.firstSps}, {c.stream.firstPps});
    c.decoderConfig.resize(c.decoderConfig.size() - 1);
    const Output output = Convert(c);
    EXPECT_EQ(output.converted.report.outcome, JOB_OUTCOME_FAILED);
    EXPECT_EQ(output.converted.report.failure,
              "video track 0 has an unusable description: the decoder configuration record is cut short");
    EXPECT_FALSE(fs::exists(output.converted.mp4));
}

}  // namespace
}  // namespace quillon

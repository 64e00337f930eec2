// Runs x264's streams from Debian's ffmpeg through the sampler and the
// timeline, and checks the order they show pictures in against the order in
// which ffmpeg, decoding the same raw stream, outputs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <sstream>

#include "convert/h264/picture_sampler.h"
#include "convert/h264/presentation_timeline.h"
#include "tests/convert/h264/synthetic_headers.h"
#include "tests/fixtures/elementary_streams.h"
#include "tests/fixtures/media_probe.h"

namespace quillon::h264 {
namespace {

namespace fs = std::filesystem;

// Decoding indexes of the pictures, in the order ffmpeg outputs them.
std::vector<std::size_t> DecoderOutputOrder(const fs::path& stream) {
    // ffprobe lists frames in output order, and coded_picture_number is a frame's place in
    // decoding order, so the numbers can be compared with sorted decoding indexes as they are.
    // With p=0 each row is the bare number.
    const std::string csv = fixtures::RunCommand(
        std::string(QUILLON_FFPROBE) + " -v error -show_frames -show_entries frame=coded_picture_number -of csv=p=0 " +
        fixtures::ShellQuote(stream.string()));
    std::vector<std::size_t> order;
    std::istringstream lines(csv);
    // Blank lines are skipped because std::stoul throws on text without a number.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) order.push_back(std::stoul(line));
    return order;
}

struct Case {
    const char* stream;
    bool reorders;
};

const Case CASES[] = {
    {"video.h264", false},  // order count type 2
    {"bframes2.h264", true},
    {"bframes3-pyramid.h264", true},
    {"mbaff.h264", true},
    {"intra-refresh.h264", false},  // recovery points between its IDR pictures
    {"open-gop.h264", true},
};

// IDR pictures, and pictures that x264's recovery point SEI (its payload type first) opens.
bool RandomAccessPoint(const std::vector<fixtures::Bytes>& nalUnits) {
    // The low five bits of a unit's first byte are its type: 5 is a slice of an IDR picture (0x65
    // & 0x1F), 6 an SEI, whose second byte starts the type of its first message. An SEI must
    // therefore have at least two bytes here.
    return std::any_of(nalUnits.begin(), nalUnits.end(),
                       [](const auto& n) { return (n[0] & 0x1F) == 5 || ((n[0] & 0x1F) == 6 && n[1] == 6); });
}

TEST(RealStreams, PicturesAreShownInTheDecodersOrder) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.stream);
        const fs::path path = fs::path(QUILLON_FIXTURE_STREAMS) / c.stream;
        const fixtures::H264Stream stream = fixtures::ReadAnnexB(path);
        const testing::Bytes config = testing::MakeDecoderConfig(stream.firstSps, stream.firstPps);
        PictureSampler sampler(testing::ReadConfig(config));
        PresentationTimeline timeline(3600, 90000, 90000);
        std::vector<std::int64_t> decodingTimes;
        std::size_t unit = 0;
        // The sampler returns nothing while a picture is still open, so samples are matched to
        // access units by counting them, not by call. A failed ASSERT leaves only this lambda,
        // which is enough to keep the index inside the access units.
        const auto take = [&](const std::optional<PictureSample>& sample) {
            if (!sample) return;
            ASSERT_LT(unit, stream.accessUnits.size());
            const auto& nalUnits = stream.accessUnits[unit++];
            EXPECT_EQ(sample->nalUnits, nalUnits.size());
            EXPECT_EQ(sample->fields, 2u);
            EXPECT_TRUE(sample->order.has_value());
            EXPECT_EQ(sample->randomAccessPoint, RandomAccessPoint(nalUnits));
            decodingTimes.push_back(timeline.Add(sample->fields, sample->order, sample->startsSequence).start);
        };
        for (const auto& nalUnits : stream.accessUnits)
            for (const auto& nal : nalUnits) take(sampler.Add(nal.data(), nal.size()));
        // No later unit closes the last picture, so Finish has to deliver it; without this call
        // the count below would be one short.
        take(sampler.Finish());
        ASSERT_EQ(unit, stream.accessUnits.size());

        const CompositionTimes composition = timeline.Composition();
        EXPECT_EQ(!composition.offsets.empty(), c.reorders);
        std::vector<std::size_t> shown(decodingTimes.size());
        std::iota(shown.begin(), shown.end(), 0);
        // An empty offset list means that pictures are shown at their decoding times.
        const auto presentation = [&](std::size_t i) {
            return decodingTimes[i] + (composition.offsets.empty() ? 0 : std::int64_t(composition.offsets[i]));
        };
        std::sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) { return presentation(a) < presentation(b); });
        // Pictures must follow one another without gap or overlap: the third one shown starts 7200
        // after the first. Equal times would fail here, so the sort above needs no rule for ties.
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(presentation(shown[i]), composition.presentationStart + std::int64_t(i) * 3600);
        EXPECT_EQ(shown, DecoderOutputOrder(path));
    }
}

}  // namespace
}  // namespace quillon::h264

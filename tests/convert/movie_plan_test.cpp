// Which samples a cut keeps and how joined recordings are placed, on sample
// timings small enough to check by hand.
#include "convert/mp4/movie_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "convert/mp4/track.h"

namespace quillon {
namespace {

using mp4::MoviePlan;
using mp4::PresentationWindow;

constexpr std::uint32_t FRAME = 3600;         // 25 pictures a second
constexpr std::uint32_t AUDIO_RATE = 1000;    // audio in milliseconds,
constexpr std::uint32_t AUDIO_FRAME = 30;     // 30 ms a frame
constexpr std::size_t VIDEO = 0, AUDIO = 1;

struct Picture {
    bool idr;
    std::int32_t offset;  // composition offset, in frames
};

// Ten pictures, IDR at 0 and 5, shown in decoding order; 400 ms of audio.
const std::vector<Picture> IN_ORDER = {{true, 0},  {false, 0}, {false, 0}, {false, 0}, {false, 0},
                                       {true, 0},  {false, 0}, {false, 0}, {false, 0}, {false, 0}};
// Decoded I0 P3 B1 B2 P6 B4 B5 | I7 P9 B8; shown after a delay of one frame.
const std::vector<Picture> REORDERED = {{true, 1},  {false, 3}, {false, 0}, {false, 0}, {false, 3},
                                        {false, 0}, {false, 0}, {true, 1},  {false, 2}, {false, 0}};

MoviePlan MakePlan(const std::vector<Picture>& pictures, std::size_t audioFrames, int source = 1) {
    MoviePlan plan({{mp4::MOVIE_TIMESCALE, true}, {AUDIO_RATE, false}});
    const mp4::InputRange range{0, 10};
    for (std::size_t i = 0; i < std::max(pictures.size(), audioFrames); ++i) {
        if (i < pictures.size()) plan.Add(VIDEO, source, std::span(&range, 1), {FRAME, 0, pictures[i].idr});
        if (i < audioFrames) plan.Add(AUDIO, source, std::span(&range, 1), {AUDIO_FRAME, 0, true});
    }
    std::vector<std::int32_t> offsets;
    for (const Picture& picture : pictures) offsets.push_back(picture.offset * std::int32_t(FRAME));
    EXPECT_TRUE(plan.SetCompositionOffsets(VIDEO, offsets));
    if (pictures[0].offset) plan.SetPresentationStart(VIDEO, std::uint32_t(pictures[0].offset) * FRAME);
    return plan;
}

struct CutCase {
    const char* name;
    const std::vector<Picture>* pictures;
    double fromFrames;
    double toFrames;  // 0: to the end
    bool fromKeyframe;
    std::size_t firstPicture, pictureCount;  // in decoding order
    double videoStart;                       // media time shown first, in frames
    double videoLength;                      // in frames
    std::size_t firstAudio, audioCount;
};

const CutCase CUT_CASES[] = {
    {"OnAnIdrPicture", &IN_ORDER, 5, 0, false, 5, 5, 0, 5, 6, 8},
    {"BetweenIdrPictures", &IN_ORDER, 7, 0, false, 5, 5, 2, 3, 6, 8},
    // Inside a picture: presentation starts where that picture does.
    {"InsideTheFirstGop", &IN_ORDER, 1.5, 4, false, 0, 4, 1, 3, 0, 6},
    {"InsideTheLastGopToTheEnd", &IN_ORDER, 8.5, 0, false, 5, 5, 3, 2, 6, 8},
    {"AtAKeyframe", &IN_ORDER, 7, 9, true, 5, 4, 0, 4, 6, 6},
    // B-frames: the copy starts at I0 and keeps P3, which B1 and B2 need.
    {"ReorderedInsideTheFirstGop", &REORDERED, 1, 3, false, 0, 4, 2, 2, 0, 4},
    // Shown before 8: I7 (decoded 7th); P9 (decoded after it) is not needed.
    {"ReorderedEndingInTheLastGop", &REORDERED, 5, 8, false, 0, 8, 6, 3, 0, 11},
};

class MoviePlanCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(MoviePlanCut, KeepsWhatTheWindowNeedsAndHidesTheLead) {
    const CutCase& c = GetParam();
    MoviePlan plan = MakePlan(*c.pictures, 14);
    PresentationWindow window{std::uint64_t(c.fromFrames * FRAME), {}, c.fromKeyframe};
    if (c.toFrames > 0) window.to = std::uint64_t(c.toFrames * FRAME);
    std::string error;
    ASSERT_TRUE(plan.Cut(window, error)) << error;

    // Which pictures: their sync flags and count tell them apart in this plan.
    std::vector<bool> sync;
    for (const mp4::PlannedSample& sample : plan.Samples())
        if (sample.track == VIDEO) sync.push_back(sample.timing.sync);
    ASSERT_EQ(sync.size(), c.pictureCount);
    for (std::size_t i = 0; i < sync.size(); ++i) EXPECT_EQ(sync[i], (*c.pictures)[c.firstPicture + i].idr) << i;
    EXPECT_TRUE(sync[0]) << "the copy starts at an IDR picture";
    EXPECT_EQ(plan.Presentation(VIDEO).start, std::int64_t(c.videoStart * FRAME));
    EXPECT_EQ(plan.Presentation(VIDEO).length, std::uint64_t(c.videoLength * FRAME));

    const auto audioCount = std::count_if(plan.Samples().begin(), plan.Samples().end(),
                                          [](const mp4::PlannedSample& s) { return s.track == AUDIO; });
    EXPECT_EQ(std::size_t(audioCount), c.audioCount);
    // Audio is copied from the frame that holds the first picture copied, and its edit starts with the video's.
    EXPECT_LE(c.firstAudio * AUDIO_FRAME, c.firstPicture * 40);
    EXPECT_GT((c.firstAudio + 1) * AUDIO_FRAME, c.firstPicture * 40);
    const double from = c.fromKeyframe ? double(c.firstPicture) : std::floor(c.fromFrames);
    const auto fromMs = std::int64_t(from * FRAME * AUDIO_RATE / mp4::MOVIE_TIMESCALE);
    EXPECT_EQ(plan.Presentation(AUDIO).start, fromMs - std::int64_t(c.firstAudio * AUDIO_FRAME));
    // Audio is shown to the end of the frame that holds the end of the window, or of its media (420 ms).
    const std::int64_t toMs = c.toFrames > 0 ? std::int64_t(c.toFrames * 40) : 420;
    const std::int64_t audioEndMs = (toMs + AUDIO_FRAME - 1) / AUDIO_FRAME * AUDIO_FRAME;
    EXPECT_EQ(plan.Presentation(AUDIO).length, std::uint64_t(audioEndMs - fromMs) * 90);
}

INSTANTIATE_TEST_SUITE_P(Windows, MoviePlanCut, ::testing::ValuesIn(CUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoviePlanCutErrors, WindowsOutsideThePresentationAreRefused) {
    struct Case {
        const char* name;
        double fromFrames, toFrames;  // toFrames 0: to the end
        const char* error;
    };
    // The audio (1680 ms, 42 frames of video) lasts longer than the pictures (10 frames).
    const Case cases[] = {
        {"StartAtTheEnd", 42, 0, "starts at or after the end"},
        {"EndPastTheEnd", 2, 43, "ends after the end"},
        {"EndBeforeTheStart", 6, 4, "ends before it starts"},
        {"AfterTheLastPicture", 11, 13, "holds no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoviePlan plan = MakePlan(IN_ORDER, 56);
        PresentationWindow window{std::uint64_t(c.fromFrames * FRAME), {}, false};
        if (c.toFrames > 0) window.to = std::uint64_t(c.toFrames * FRAME);
        std::string error;
        EXPECT_FALSE(plan.Cut(window, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(MoviePlanJoin, TheNextRecordingStartsWhereTheLongestTrackEnds) {
    // 10 pictures (400 ms) and 14 audio frames (420 ms): the video's last picture lasts until the audio ends.
    MoviePlan plan = MakePlan(IN_ORDER, 14, 1);
    plan.EndSegment();
    const mp4::InputRange range{0, 10};
    for (const Picture& picture : REORDERED) plan.Add(VIDEO, 2, std::span(&range, 1), {FRAME, 0, picture.idr});
    for (int i = 0; i < 3; ++i) plan.Add(AUDIO, 2, std::span(&range, 1), {AUDIO_FRAME, 0, true});
    std::vector<std::int32_t> offsets;
    for (const Picture& picture : REORDERED) offsets.push_back(picture.offset * std::int32_t(FRAME));
    ASSERT_TRUE(plan.SetCompositionOffsets(VIDEO, offsets));
    plan.SetPresentationStart(VIDEO, FRAME);

    std::int64_t videoEnd = 0, audioEnd = 0;
    std::vector<std::int64_t> secondShownAt;
    std::size_t video = 0;
    for (const mp4::PlannedSample& sample : plan.Samples()) {
        if (sample.track == AUDIO) {
            audioEnd += sample.timing.duration;
            continue;
        }
        if (video++ >= IN_ORDER.size()) secondShownAt.push_back(videoEnd + sample.timing.compositionOffset);
        videoEnd += sample.timing.duration;
    }
    // The first recording takes 420 ms on both tracks; the second is shown from there, in its order.
    EXPECT_EQ(plan.Presentation(VIDEO).start, 0);
    std::sort(secondShownAt.begin(), secondShownAt.end());
    for (std::size_t i = 0; i < secondShownAt.size(); ++i)
        EXPECT_EQ(secondShownAt[i], 420 * 90 + std::int64_t(i) * FRAME) << i;
    EXPECT_EQ(audioEnd, 420 + 3 * AUDIO_FRAME);
    EXPECT_EQ(videoEnd, 420 * 90 + 10 * std::int64_t(FRAME));
    EXPECT_EQ(plan.Duration(), std::uint64_t(videoEnd));
    // Keyframes of both recordings, on the joined timeline.
    EXPECT_EQ(plan.KeyframeTimes(), (std::vector<std::int64_t>{0, 5 * FRAME, 420 * 90, 420 * 90 + 7 * FRAME}));
}

}  // namespace
}  // namespace quillon

// Which recordings can follow one another in one MP4, and the field named when they cannot.
#include "convert/join_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/fixtures/bhd_writer.h"

namespace quillon {
namespace {

void SetConfig(BhdTrackInfo& track, const fixtures::Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), track.config);
    track.configLength = std::uint32_t(bytes.size());
}

// The SPS of a 160x120 stream, with its profile and level bytes as given.
fixtures::Bytes Sps(std::uint8_t profile, std::uint8_t level) { return {0x67, profile, 0xC0, level, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84}; }

BhdStreamInfo Recording() {
    BhdStreamInfo info;
    info.trackCount = 2;
    BhdTrackInfo& video = info.tracks[0];
    video.kind = BHD_TRACK_VIDEO;
    video.width = 1920;
    video.height = 1080;
    video.timescale = 90000;
    video.sampleDuration = 3600;
    SetConfig(video, fixtures::MakeAvcRecord(Sps(0x64, 40), {0x68, 0xCE, 0x3C, 0x80}));
    BhdTrackInfo& audio = info.tracks[1];
    audio.kind = BHD_TRACK_AUDIO;
    audio.sampleRate = 44100;
    audio.sampleDuration = 1024;
    SetConfig(audio, {0x12, 0x08});  // AAC LC, 44100 Hz, mono
    return info;
}

TEST(JoinDifference, NamesTheFirstFieldThatDiffersWithBothValues) {
    struct Case {
        const char* name;
        std::function<void(BhdStreamInfo&)> change;
        std::string difference;
    };
    const Case cases[] = {
        {"Same", [](BhdStreamInfo&) {}, ""},
        {"Width", [](BhdStreamInfo& i) { i.tracks[0].width = 1280; }, "video width 1280, not 1920"},
        {"HeightAndRate", [](BhdStreamInfo& i) { i.tracks[0].height = 720, i.tracks[1].sampleRate = 48000; }, "video height 720, not 1080"},
        {"Profile", [](BhdStreamInfo& i) { SetConfig(i.tracks[0], fixtures::MakeAvcRecord(Sps(0x4D, 40), {0x68, 0xCE, 0x3C, 0x80})); },
         "video profile Main, not High"},
        {"Level", [](BhdStreamInfo& i) { SetConfig(i.tracks[0], fixtures::MakeAvcRecord(Sps(0x64, 31), {0x68, 0xCE, 0x3C, 0x80})); },
         "video level 3.1, not 4.0"},
        {"FrameRate", [](BhdStreamInfo& i) { i.tracks[0].sampleDuration = 3000; }, "video frame duration 3000/90000, not 3600/90000"},
        {"PictureParameterSet", [](BhdStreamInfo& i) { SetConfig(i.tracks[0], fixtures::MakeAvcRecord(Sps(0x64, 40), {0x68, 0xCE, 0x38, 0x80})); },
         "video parameter sets differ"},
        {"AudioRate", [](BhdStreamInfo& i) { i.tracks[1].sampleRate = 48000; }, "audio sample rate 48000, not 44100"},
        {"Channels", [](BhdStreamInfo& i) { SetConfig(i.tracks[1], {0x12, 0x10}); }, "audio channels 2, not 1"},
        {"TrackKinds", [](BhdStreamInfo& i) { std::swap(i.tracks[0], i.tracks[1]); }, "track 0 audio, not video"},
        {"TrackCount", [](BhdStreamInfo& i) { i.trackCount = 1; }, "track count 1, not 2"},
    };
    const BhdStreamInfo first = Recording();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BhdStreamInfo next = Recording();
        c.change(next);
        EXPECT_EQ(JoinDifference(first, next), c.difference);
    }
}

}  // namespace
}  // namespace quillon

// bhd2mp4 on damaged recordings, checked with ffmpeg and GStreamer: without
// --salvage they are refused; with it the MP4 holds exactly the intact
// frames, in their time, video restarts at an IDR picture after each gap,
// everything decodes cleanly, and bhdinfo said so beforehand.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/cli_run.h"
#include "tests/cli/damage_cases.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;

using testing::CliRun;
using testing::ParseJson;

CliRun Bhd2mp4(const std::string& arguments) { return testing::RunBhd2mp4(arguments); }

class Salvage : public ::testing::TestWithParam<testing::DamageCase> {};

// One AAC frame of the recordings, in seconds: how closely the tracks must keep their time.
constexpr double AUDIO_FRAME_SECONDS = 1024.0 / 44100;

// Converts to double before dividing, since whole numbers would drop the fraction: time 1024 in a
// time base of 1/44100 is 0.0232 s.
double Seconds(std::int64_t time, const fixtures::ProbedStream& stream) {
    return double(time) * double(stream.timeBaseNum) / double(stream.timeBaseDen);
}

// Runs one damaged file through the strict converter, the salvaging converter and bhdinfo, and
// compares each with an expectation worked out from the intact recording. No expected value comes
// from the tools themselves.
TEST_P(Salvage, KeepsEveryIntactFrameInItsTimeAndRestartsVideoAtAnIdrPicture) {
    const testing::DamageCase& c = GetParam();
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fs::path input = testing::WriteDamaged(folder, c);
    const fs::path output = folder / "out.mp4";
    const testing::ExpectedSalvage expected = testing::Expected(c);
    const fixtures::Recording& recording = testing::CaseRecording(c.payloads);
    const std::string files = ShellQuote(input.string()) + " -o " + ShellQuote(output.string());

    // Without --salvage a damaged recording is refused, with a pointer to --salvage.
    const CliRun strict = Bhd2mp4("--json " + files + " 2>/dev/null");
    EXPECT_EQ(strict.status, 1) << strict.output;
    const Json::Value refused = ParseJson(strict.output);
    EXPECT_EQ(refused["outcome"].asString(), "failed");
    EXPECT_NE(refused["reason"].asString().find("--salvage"), std::string::npos) << refused["reason"];
    // The salvaging run below writes to the same name without -y, so a file left here would get in
    // its way.
    EXPECT_FALSE(fs::exists(output));

    // Standard error goes to a file, which leaves the JSON line alone on standard output.
    const CliRun run = Bhd2mp4("--salvage --json " + files + " 2>" + ShellQuote((folder / "stderr.txt").string()));
    // Status 3 marks a conversion in part, apart from 0 for a whole one and 1 for a failure.
    EXPECT_EQ(run.status, 3) << run.output;
    const Json::Value line = ParseJson(run.output);
    EXPECT_EQ(line["outcome"].asString(), "salvaged");
    // With 3 blocks lost and 17 converted, the text is "lost 3 of 20 frame blocks".
    EXPECT_NE(line["reason"].asString().find("lost " + std::to_string(expected.blocksLost) + " of " +
                                             std::to_string(expected.blocks + expected.blocksLost) + " frame blocks"),
              std::string::npos)
        << line["reason"];
    // An empty note is found in any text, so cases without one pass here.
    EXPECT_NE(line["reason"].asString().find(c.note), std::string::npos) << line["reason"];
    const fixtures::Bytes message = fixtures::ReadFileBytes(folder / "stderr.txt");
    // The whole text is compared, so a warning beside this one message would fail the test.
    EXPECT_EQ(std::string(message.begin(), message.end()),
              "bhd2mp4: " + input.string() + ": converted in part: " + line["reason"].asString() + "\n");

    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(fixtures::DecodeErrors(output), "");
    EXPECT_EQ(fixtures::GStreamerPlayProblems(output), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    const int videoStream = probe.StreamOf("video"), audioStream = probe.StreamOf("audio");
    ASSERT_GE(videoStream, 0);
    // A track whose description is lost is left out.
    ASSERT_EQ(audioStream >= 0, !expected.audioFrames.empty());
    // Packets are asked for only when the audio track exists, as its stream number is negative
    // otherwise.
    const auto video = probe.PacketsOf(videoStream);
    const auto audio = audioStream >= 0 ? probe.PacketsOf(audioStream) : std::vector<fixtures::ProbedPacket>{};
    // The counts must agree before the loops below use one index for both lists.
    ASSERT_EQ(video.size(), expected.videoFrames.size());
    ASSERT_EQ(audio.size(), expected.audioFrames.size());
    EXPECT_EQ(line["samples"]["video"].asUInt64(), video.size());

    // Each packet is shown this much later than in the recording: across every gap the
    // tracks keep their time against each other, and the lost time is kept.
    double earliest = 0, latest = 0;
    // Both limits start at 0, so the spread also measures the distance from the recording's own
    // time. If everything came 0.04 s late, the tracks would agree with each other, yet the spread
    // of 0.04 s would be too much.
    const auto place = [&](double shift) {
        earliest = std::min(earliest, shift);
        latest = std::max(latest, shift);
    };
    for (std::size_t i = 0; i < video.size(); ++i) {
        SCOPED_TRACE("video packet " + std::to_string(i));
        const std::size_t frame = expected.videoFrames[i];
        EXPECT_EQ(video[i].adler32, fixtures::Adler32(recording.videoSamples[frame]));
        EXPECT_EQ(video[i].key, bool(recording.videoSync[frame]));
        // A jump in the frame numbers marks a gap. With block 7 lost, frame 34 is followed by
        // frame 50, which has to be a key frame. The test for 0 comes first because there is no
        // packet before the first.
        if (i == 0 || frame != expected.videoFrames[i - 1] + 1) {
            EXPECT_TRUE(video[i].key) << "restart at frame " << frame;
        }
        // At 25 frames a second, frame 50 belongs at 2.0 s, even when the frames just before it
        // are lost.
        place(Seconds(video[i].pts, probe.streams[std::size_t(videoStream)]) - double(frame) / 25);
    }
    // Without an audio track the list is empty, so the negative stream number is not used as an
    // index.
    for (std::size_t i = 0; i < audio.size(); ++i) {
        const std::size_t frame = expected.audioFrames[i];
        EXPECT_EQ(audio[i].adler32, fixtures::Adler32(recording.audioSamples[frame])) << i;
        place(Seconds(audio[i].pts, probe.streams[std::size_t(audioStream)]) - double(frame) * AUDIO_FRAME_SECONDS);
    }
    // One AAC frame is about 0.023 s, less than the 0.04 s of a picture, so a track that slips by
    // a single picture is noticed.
    EXPECT_LE(latest - earliest, AUDIO_FRAME_SECONDS) << "shifts from " << earliest << " s to " << latest << " s";

    // A second reader sees the same samples.
    const auto demuxed = fixtures::DemuxWithGStreamer(output, "video_0");
    // Here the full bytes are compared, where the packets above were matched by checksum.
    ASSERT_EQ(demuxed.size(), expected.videoFrames.size());
    for (std::size_t i = 0; i < demuxed.size(); ++i)
        EXPECT_EQ(demuxed[i].bytes, recording.videoSamples[expected.videoFrames[i]]) << i;
    // A track that was left out has no "audio_0" to ask for.
    if (!expected.audioFrames.empty()) {
        EXPECT_EQ(fixtures::DemuxWithGStreamer(output, "audio_0").size(), expected.audioFrames.size());
    }

    // bhdinfo forecasts exactly this.
    const CliRun info = testing::RunBhdinfo("--json " + ShellQuote(input.string()));
    const Json::Value report = ParseJson(info.output);
    const Json::Value& forecast = report["salvage"];
    // The forecast is made from the damaged input alone and has to match what the conversion gave.
    EXPECT_EQ(forecast["blocksRecovered"].asUInt64(), expected.blocks);
    EXPECT_EQ(forecast["blocksLost"].asUInt64(), expected.blocksLost);
    EXPECT_EQ(forecast["videoFrames"].asUInt64(), video.size());
    EXPECT_EQ(forecast["scanned"].asBool(), c.scanned);
}

// Makes one test for each entry of the table and names it after the entry, so a failure names the
// damage.
INSTANTIATE_TEST_SUITE_P(Cases, Salvage, ::testing::ValuesIn(testing::DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks a cut at a share of the file's size instead of at a chosen block. The count is a lower
// limit, because where the cut falls depends on the sizes of the encoded blocks.
TEST(SalvageLimits, ARecordingCutAt60PercentGivesBackItsFirst59PercentOfVideo) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fixtures::Bytes& whole = testing::CaseRecording().file;
    fixtures::WriteFileBytes(folder / "cut.bhd", fixtures::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 6 / 10)));
    const CliRun run = Bhd2mp4("--salvage " + ShellQuote((folder / "cut.bhd").string()) + " 2>&1");
    EXPECT_EQ(run.status, 3) << run.output;
    // Without -o the output keeps the full input name and adds ".mp4" to it.
    const fs::path output = folder / "cut.bhd.mp4";
    EXPECT_EQ(fixtures::DecodeErrors(output), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    EXPECT_GE(probe.PacketsOf(probe.StreamOf("video")).size(), 59u);
}

// Nothing is lost in a recording that holds no frames, so --salvage must report "converted" with
// status 0, not a conversion in part. The MP4 still has both tracks, without packets.
TEST(SalvageLimits, ARecordingWithoutFrameDataConvertsToEmptyTracksEitherWay) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    fixtures::WriteFileBytes(folder / "empty.bhd", testing::MakeSmallRecording(0));
    for (const char* option : {"", "--salvage "}) {
        SCOPED_TRACE(option);
        // Both rounds write the same output, so the second needs -y.
        const CliRun run = Bhd2mp4(std::string("-y --json ") + option + ShellQuote((folder / "empty.bhd").string()));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(ParseJson(run.output)["outcome"].asString(), "converted");
        const fixtures::MediaProbe probe = fixtures::ProbeMedia(folder / "empty.bhd.mp4");
        EXPECT_EQ(probe.streams.size(), 2u);
        EXPECT_TRUE(probe.packets.empty());
    }
}

// 300 bytes of other data between the blocks must not count as a loss: the outcome is "converted"
// and the full 100 frames are there.
TEST(SalvageLimits, OtherDataBetweenIndexedBlocksIsNoGap) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    fixtures::WriteFileBytes(folder / "padded.bhd", fixtures::WithBytesBetweenBlocks(testing::CaseRecording().file, 7, 300));
    const CliRun run = Bhd2mp4("--salvage --json " + ShellQuote((folder / "padded.bhd").string()));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ParseJson(run.output)["outcome"].asString(), "converted");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(folder / "padded.bhd.mp4");
    EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), 100u);
}

// Tests both ends of the range: --salvage must not leave an MP4 when there is nothing to put in
// it, and must not call a whole recording salvaged.
TEST(SalvageLimits, NothingRecoverableFailsWithoutOutputAndSoundFilesConvertWhole) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fixtures::Bytes& whole = testing::CaseRecording().file;
    // Cut inside the first block: the headers are there, no frame block is.
    const std::size_t firstBlock = fixtures::LocateBlocks(whole).front().offset;
    // The 30 bytes past the start of the first block leave it begun but not complete.
    fixtures::WriteFileBytes(folder / "empty.bhd", fixtures::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(firstBlock + 30)));
    fixtures::WriteFileBytes(folder / "sound.bhd", whole);

    const CliRun nothing = Bhd2mp4("--salvage " + ShellQuote((folder / "empty.bhd").string()) + " 2>&1");
    // Finding nothing is a failure with status 1, not a conversion in part with status 3.
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.output.find("no frame block"), std::string::npos) << nothing.output;
    EXPECT_FALSE(fs::exists(folder / "empty.bhd.mp4"));

    const CliRun sound = Bhd2mp4("--salvage --json " + ShellQuote((folder / "sound.bhd").string()));
    EXPECT_EQ(sound.status, 0) << sound.output;
    EXPECT_EQ(ParseJson(sound.output)["outcome"].asString(), "converted");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(folder / "sound.bhd.mp4");
    EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), 100u);
}

}  // namespace
}  // namespace quillon

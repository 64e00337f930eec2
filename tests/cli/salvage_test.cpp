// bhd2mp4 --salvage on damaged recordings, checked with ffmpeg: the MP4 holds
// exactly the frames that could be read, video restarts at an IDR picture
// after each gap, and everything decodes cleanly.
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/cli/damage_cases.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/media_probe.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;

using testing::CliRun;
using testing::ParseJson;

CliRun Bhd2mp4(const std::string& arguments) { return testing::RunBhd2mp4(arguments); }

class Salvage : public ::testing::TestWithParam<testing::DamageCase> {};

// Each case runs the tool twice on the same input, first without --salvage and then with it. The
// second run is checked from the outside in: exit status, JSON line, message on standard error,
// and then the packets of the MP4 against what Expected worked out.
TEST_P(Salvage, KeepsEveryReadableFrameAndRestartsVideoAtAnIdrPicture) {
    const testing::DamageCase& c = GetParam();
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fs::path input = testing::WriteDamaged(folder, c);
    const fs::path output = folder / "out.mp4";
    const testing::ExpectedSalvage expected = testing::Expected(c);
    const fixtures::Recording& recording = testing::CaseRecording();

    // Without --salvage the damaged file is refused, or, when its index count is 0, converts to an MP4 without samples.
    const CliRun strict = Bhd2mp4(ShellQuote(input.string()) + " -o " + ShellQuote(output.string()) + " 2>/dev/null");
    const bool zeroIndexCount = c.damage == fixtures::Damage::ZERO_INDEX_COUNT || c.damage == fixtures::Damage::GARBLED_WITHOUT_INDEX;
    if (zeroIndexCount) {
        EXPECT_EQ(strict.status, 0);
        EXPECT_EQ(fixtures::ProbeMedia(output).packets.size(), 0u);
    } else {
        EXPECT_EQ(strict.status, 1);
        EXPECT_FALSE(fs::exists(output));
    }
    // The strict run may have left an MP4 here. Removing it makes the later existence check speak
    // for the salvage run alone; removing a file that is not there is no error.
    fs::remove(output);

    // Standard error goes to a file so that run.output holds nothing but the JSON line and can be
    // parsed.
    const CliRun run = Bhd2mp4("--salvage --json " + ShellQuote(input.string()) + " -o " + ShellQuote(output.string()) +
                            " 2>" + ShellQuote((folder / "stderr.txt").string()));
    // Status 3 means converted in part. It is expected even where no block is lost, as with a
    // zeroed index count, whose reason still has to say "lost 0 of 20 frame blocks".
    EXPECT_EQ(run.status, 3) << run.output;
    const Json::Value line = ParseJson(run.output);
    EXPECT_EQ(line["outcome"].asString(), "salvaged");
    // A cut in block 12 leaves 12 of the 20 blocks, so the reason must contain "lost 8 of 20 frame
    // blocks".
    EXPECT_NE(line["reason"].asString().find("lost " + std::to_string(recording.blocks - expected.blocks) + " of " +
                                             std::to_string(recording.blocks) + " frame blocks"),
              std::string::npos)
        << line["reason"];
    const fixtures::Bytes message = fixtures::ReadFileBytes(folder / "stderr.txt");
    EXPECT_EQ(std::string(message.begin(), message.end()),
              "bhd2mp4: " + input.string() + ": converted in part: " + line["reason"].asString() + "\n");

    // Fatal, because the checks below open this file.
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(fixtures::DecodeErrors(output), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    const auto video = probe.PacketsOf(probe.StreamOf("video"));
    // Fatal as well: the loop uses the packet number as an index into expected.videoFrames.
    ASSERT_EQ(video.size(), expected.videoFrames.size());
    EXPECT_EQ(line["samples"]["video"].asUInt64(), video.size());
    for (std::size_t i = 0; i < video.size(); ++i) {
        SCOPED_TRACE("video packet " + std::to_string(i));
        // With block 7 lost, packet 35 is frame 50 and 5 frames were lost before it, so its time
        // is 45 x 3600 = 162000. Packet 34 is frame 34 at 34 x 3600, which leaves the ten frames
        // that waited for the IDR picture as a pause between the two.
        const std::size_t frame = expected.videoFrames[i];
        // Equal checksums show that the sample was carried over without re-encoding.
        EXPECT_EQ(video[i].adler32, fixtures::Adler32(recording.videoSamples[frame]));
        EXPECT_EQ(video[i].key, bool(recording.videoSync[frame]));
        // Frames dropped while waiting for the IDR picture keep their time; lost blocks close up.
        EXPECT_EQ(video[i].pts, std::int64_t(frame - expected.framesLostBefore[i]) * 3600);
    }
    const auto audio = probe.PacketsOf(probe.StreamOf("audio"));
    ASSERT_EQ(audio.size(), expected.audioFrames.size());
    for (std::size_t i = 0; i < audio.size(); ++i)
        EXPECT_EQ(audio[i].adler32, fixtures::Adler32(recording.audioSamples[expected.audioFrames[i]])) << i;
}

// The generator is evaluated when GoogleTest is initialized from main, after DAMAGE_CASES in its
// own source file has been constructed.
INSTANTIATE_TEST_SUITE_P(Cases, Salvage, ::testing::ValuesIn(testing::DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SalvageLimits, ARecordingCutAt60PercentGivesBackItsFirst59PercentOfVideo) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fixtures::Bytes& whole = testing::CaseRecording().file;
    // Multiplying before dividing keeps the 60 percent exact up to the final rounding down.
    fixtures::WriteFileBytes(folder / "cut.bhd", fixtures::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() * 6 / 10)));
    const CliRun run = Bhd2mp4("--salvage " + ShellQuote((folder / "cut.bhd").string()) + " 2>&1");
    EXPECT_EQ(run.status, 3) << run.output;
    // Without -o the tool writes next to the input and appends ".mp4" to the full name.
    const fs::path output = folder / "cut.bhd.mp4";
    EXPECT_EQ(fixtures::DecodeErrors(output), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    // A block that is cut is lost whole and blocks hold 5 frames, so the bound of 59 is met from
    // 12 blocks, or 60 frames, on.
    EXPECT_GE(probe.PacketsOf(probe.StreamOf("video")).size(), 59u);
}

TEST(SalvageLimits, NothingRecoverableFailsWithoutOutputAndSoundFilesConvertWhole) {
    const fs::path folder = testing::MakeTempFolder("salvage");
    const fixtures::Bytes& whole = testing::CaseRecording().file;
    // Cut inside the first block: the headers are there, no frame block is.
    const std::size_t firstBlock = fixtures::LocateBlocks(whole).front().offset;
    // The cut leaves the 24-byte header of the first block and 6 bytes after it, so a block begins
    // but cannot be read.
    fixtures::WriteFileBytes(folder / "empty.bhd", fixtures::Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(firstBlock + 30)));
    fixtures::WriteFileBytes(folder / "sound.bhd", whole);

    const CliRun nothing = Bhd2mp4("--salvage " + ShellQuote((folder / "empty.bhd").string()) + " 2>&1");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.output.find("no frame block"), std::string::npos) << nothing.output;
    EXPECT_FALSE(fs::exists(folder / "empty.bhd.mp4"));

    const CliRun sound = Bhd2mp4("--salvage --json " + ShellQuote((folder / "sound.bhd").string()));
    // On an undamaged file --salvage must behave like a plain conversion: status 0 and the outcome
    // "converted", not 3 and "salvaged".
    EXPECT_EQ(sound.status, 0) << sound.output;
    EXPECT_EQ(ParseJson(sound.output)["outcome"].asString(), "converted");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(folder / "sound.bhd.mp4");
    EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), 100u);
}

}  // namespace
}  // namespace quillon

#include "convert/conversion_worker.h"

#include <gtest/gtest.h>

#include <thread>

#include "convert/staged_output.h"
#include "platform/window_messages.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/convert/worker_harness.h"
#include "tests/fixtures/media_probe.h"

namespace quillon {
namespace {

using testing::Bytes;
using testing::FindCode;
using testing::MakeSmallRecording;
using testing::Post;
using testing::PutLe32At;
using testing::WorkerHarness;
namespace fs = std::filesystem;

struct Job {
    fs::path input, output;
};

Job WriteInput(const Bytes& file) {
    const fs::path folder = testing::MakeTempFolder("job");
    Job job{folder / "in.bhd", folder / "out.mp4"};
    fixtures::WriteFileBytes(job.input, file);
    return job;
}

std::size_t PacketCount(const fs::path& mp4, const std::string& mediaType) {
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    const int stream = probe.StreamOf(mediaType);
    return stream < 0 ? 0 : probe.PacketsOf(stream).size();
}

TEST(ConversionWorker, ThreeBlocksPostThirdsThenTheEnd) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    EXPECT_EQ(harness.RunHere(), 0);
    const std::vector<Post> expected{{NOTIFY_PROGRESS, 333}, {NOTIFY_PROGRESS, 666}, {NOTIFY_PROGRESS, 1000}, {NOTIFY_JOB_END, 0}};
    EXPECT_EQ(harness.Posts(), expected);
    EXPECT_EQ(PacketCount(job.output, "video"), 3u);
    EXPECT_EQ(PacketCount(job.output, "audio"), 3u);
    EXPECT_FALSE(fs::exists(StagedOutput::TemporaryName(job.output, 0)));
}

TEST(ConversionWorker, MovieTimescaleIs90000AndTheObjectDescriptorNamesBothProfiles) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    ASSERT_EQ(harness.RunHere(), 0);
    const std::string trace = fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v trace " +
                                                   fixtures::ShellQuote(job.output.string()) + " 2>&1");
    EXPECT_NE(trace.find("type:'mvhd' parent:'moov'"), std::string::npos);
    EXPECT_NE(trace.find("time scale = 90000"), std::string::npos);
    EXPECT_NE(trace.find("type:'iods' parent:'moov'"), std::string::npos);
    // The initial object descriptor: audio profile 2, visual profile 0x7F.
    const Bytes mp4 = fixtures::ReadFileBytes(job.output);
    const std::size_t iods = FindCode(mp4, "iods") - 4;
    ASSERT_LT(iods + 23, mp4.size());
    EXPECT_EQ(mp4[iods + 21], 2);
    EXPECT_EQ(mp4[iods + 22], 0x7F);
}

TEST(ConversionWorker, NoBlocksGiveTracksWithoutSamplesAndNoProgress) {
    const Job job = WriteInput(MakeSmallRecording(0));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.RunHere();
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_JOB_END, 0}}));
    // Both tracks are there, with their codecs and without samples.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(job.output);
    ASSERT_EQ(probe.streams.size(), 2u);
    EXPECT_EQ(probe.streams[0].codec, "h264");
    EXPECT_EQ(probe.streams[1].codec, "aac");
    EXPECT_TRUE(probe.packets.empty());
}

TEST(ConversionWorker, StopAfterTheFirstBlockKeepsThatBlockInAPlayableFile) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.OnProgress([&](std::intptr_t) { harness.Control().state = CONVERSION_STOP; });
    EXPECT_EQ(harness.RunHere(), 0);
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_PROGRESS, 333}, {NOTIFY_JOB_END, 1}}));
    EXPECT_EQ(PacketCount(job.output, "video"), 1u);
    EXPECT_EQ(PacketCount(job.output, "audio"), 1u);
}

TEST(ConversionWorker, PausedWorkerPostsNothingUntilResumed) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.Control().state = CONVERSION_PAUSED;
    harness.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(harness.Posts().empty());
    harness.Control().state = CONVERSION_RUNNING;
    ASSERT_TRUE(harness.WaitForEnd());
    EXPECT_EQ(harness.Progress(), (std::vector<std::intptr_t>{333, 666, 1000}));
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 0}));
}

TEST(ConversionWorker, StopWhilePausedEndsWithinAPauseInterval) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.OnProgress([&](std::intptr_t) { harness.Control().state = CONVERSION_PAUSED; });
    harness.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    harness.Control().state = CONVERSION_STOP;
    ASSERT_TRUE(harness.WaitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_PROGRESS, 333}, {NOTIFY_JOB_END, 1}}));
    EXPECT_EQ(PacketCount(job.output, "video"), 1u);
}

struct FailureCase {
    const char* name;
    std::function<Bytes()> file;
    const char* diagnostic;  // expected on standard output, or ""
};

Bytes WithFirstBlockWord(std::size_t offsetInBlock, std::uint32_t value) {
    Bytes file = MakeSmallRecording(3);
    const std::size_t spix = FindCode(file, "spix");
    const std::uint32_t firstBlock = file[spix + 12] | (file[spix + 13] << 8) | (file[spix + 14] << 16) | (file[spix + 15] << 24);
    PutLe32At(file, firstBlock + offsetInBlock, value);
    return file;
}

const FailureCase FAILURE_CASES[] = {
    {"NotARecording", [] { return Bytes(100, 'x'); }, ""},
    {"TooManySampleEntries", [] { return WithFirstBlockWord(20, 5462); }, ""},
    {"PayloadOffsetPastTheEnd", [] { return WithFirstBlockWord(12, 0x7FFFFFF0); }, ""},
    {"NalLengthPastItsPayload", [] {
         Bytes file = MakeSmallRecording(3);
         const std::size_t slice = FindCode(file, "\x00\x00\x00\x05", FindCode(file, "bfdt"));
         file[slice + 3] = 9;  // the NAL unit now claims more bytes than its payload has
         return file;
     }, ""},
    {"BlockHeaderPastTheEnd", [] {
         Bytes file = MakeSmallRecording(3);
         PutLe32At(file, FindCode(file, "spix") + 12 + 12, std::uint32_t(file.size() - 10));
         return file;
     }, ""},
    {"VideoConfigWithoutPps", [] {
         Bytes file = MakeSmallRecording(1);
         const std::size_t avcC = FindCode(file, "avcC");
         file[avcC + 4 + 10 + 10] = 200;  // PPS length beyond the record
         return file;
     }, "add video track failed.\n"},
    {"AudioSampleRateZero", [] {
         Bytes file = MakeSmallRecording(1);
         const std::size_t mp4a = FindCode(file, "mp4a");
         file[mp4a - 20 + 48] = 0;
         file[mp4a - 20 + 49] = 0;
         return file;
     }, "add audio track failed.\n"},
};

class ConversionWorkerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConversionWorkerFailure, EndsWithOutcomeTwoAndLeavesNoOutput) {
    const FailureCase& c = GetParam();
    const Job job = WriteInput(c.file());
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.diagnostic);
    EXPECT_EQ(harness.EndCount(), 1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
    EXPECT_FALSE(fs::exists(job.output));
    EXPECT_FALSE(fs::exists(StagedOutput::TemporaryName(job.output, 0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionWorkerFailure, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionWorker, MissingInputFailsWithoutCreatingAnything) {
    const fs::path folder = testing::MakeTempFolder("job");
    WorkerHarness harness;
    harness.SetPaths(folder / "missing.bhd", folder / "out.mp4");
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_JOB_END, 2}}));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(ConversionWorker, AFailedJobKeepsAnExistingOutputFile) {
    Job job = WriteInput(WithFirstBlockWord(20, 6000));
    fixtures::WriteFileBytes(job.output, Bytes{'o', 'l', 'd'});
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.RunHere();
    EXPECT_EQ(fixtures::ReadFileBytes(job.output), (Bytes{'o', 'l', 'd'}));
}

TEST(ConversionWorker, OutputThatIsTheInputIsRefused) {
    const Job job = WriteInput(MakeSmallRecording(3));
    const Bytes before = fixtures::ReadFileBytes(job.input);
    WorkerHarness harness;
    harness.SetPaths(job.input, job.input.parent_path() / "." / job.input.filename());
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
    EXPECT_EQ(fixtures::ReadFileBytes(job.input), before);
}

TEST(ConversionWorker, UnterminatedPathIsRefused) {
    const Job job = WriteInput(MakeSmallRecording(1));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    std::fill(std::begin(harness.Control().outputPath), std::end(harness.Control().outputPath), u'a');
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
}

}  // namespace
}  // namespace quillon

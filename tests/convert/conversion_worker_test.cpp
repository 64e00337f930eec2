/*
 * Runs whole conversion jobs on synthetic recordings and checks what the worker posts, returns and
 * leaves on disk. A job starts with WriteInput, which puts a sound or damaged recording into an
 * empty folder; WorkerHarness then takes the paths and runs the worker, either to its end with
 * RunHere or beside the test with Start and WaitForEnd. The state in harness.Control() is shared
 * with the running worker and is how tests pause, resume and stop it. Finished files are read back
 * with ffprobe and GStreamer, independently of the code that wrote them.
 */
#include "convert/conversion_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "convert/staged_output.h"
#include "platform/window_messages.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/convert/worker_harness.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

using testing::Bytes;
using testing::FindCode;
using testing::MakeSmallRecording;
using testing::Post;
using testing::PutLe32At;
using testing::WorkerHarness;
namespace fs = std::filesystem;

// Both paths lie in the same folder, so a test can count its entries to find leftovers.
struct Job {
    fs::path input, output;
};

// The output is named but not created. The folder is emptied on each call, so a second job in the
// same test, as in the loop over KINDS, deletes the files of the one before.
Job WriteInput(const Bytes& file) {
    const fs::path folder = testing::MakeTempFolder("job");
    Job job{folder / "in.bhd", folder / "out.mp4"};
    fixtures::WriteFileBytes(job.input, file);
    return job;
}

// Gives 0 both for a missing stream and for a stream without packets; tests that must tell these
// apart look at the probe's streams themselves.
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
    // Progress is in thousandths of the blocks done, rounded down: 1000/3 gives 333 and 2000/3
    // gives 666. The job end carries the outcome, 0 for a complete conversion.
    const std::vector<Post> expected{{NOTIFY_PROGRESS, 333}, {NOTIFY_PROGRESS, 666}, {NOTIFY_PROGRESS, 1000}, {NOTIFY_JOB_END, 0}};
    EXPECT_EQ(harness.Posts(), expected);
    EXPECT_EQ(PacketCount(job.output, "video"), 3u);
    EXPECT_EQ(PacketCount(job.output, "audio"), 3u);
    EXPECT_FALSE(fs::exists(StagedOutput::TemporaryName(job.output, 0)));
}

TEST(ConversionWorker, MovieTimescaleIs90000AndTheObjectDescriptorNamesBothKinds) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    ASSERT_EQ(harness.RunHere(), 0);
    // ffprobe writes its trace to standard error, so 2>&1 is needed to get it into the captured
    // text.
    const std::string trace = fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v trace " +
                                                   fixtures::ShellQuote(job.output.string()) + " 2>&1");
    EXPECT_NE(trace.find("type:'mvhd' parent:'moov'"), std::string::npos);
    EXPECT_NE(trace.find("time scale = 90000"), std::string::npos);
    EXPECT_NE(trace.find("type:'iods' parent:'moov'"), std::string::npos);
}

// The initial object descriptor asks for audio ("no profile named": any AAC
// fits) and H.264 video only when the file has them; ftyp names avc1 only with video.
struct TrackKinds {
    const char* name;
    bool video, audio;
    // In the table 0xFF marks a kind that is absent: AudioOnly expects it as visual profile,
    // VideoOnly as audio profile.
    std::uint8_t audioProfile, visualProfile;
    const char* brands;
};
const TrackKinds KINDS[] = {
    {"VideoAndAudio", true, true, 0xFE, 0x7F, "isomiso2avc1mp41"},
    {"AudioOnly", false, true, 0xFE, 0xFF, "isomiso2mp41"},
    {"VideoOnly", true, false, 0xFF, 0x7F, "isomiso2avc1mp41"},
};

TEST(ConversionWorker, TheObjectDescriptorAndBrandsNameOnlyTheKindsOfTrackThere) {
    const fixtures::H264Stream video = fixtures::ReadAnnexB(fs::path(QUILLON_FIXTURE_STREAMS) / "video.h264");
    const fixtures::AacStream audio = fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac");
    for (const TrackKinds& kinds : KINDS) {
        SCOPED_TRACE(kinds.name);
        fixtures::RecordingOptions options;
        // A count or length of 0 leaves that kind of track without frames.
        options.videoFrames = kinds.video ? 10 : 0;
        options.audioSeconds = kinds.audio ? 0.4 : 0;
        const Job job = WriteInput(fixtures::BuildRecording(video, audio, options).file);
        WorkerHarness harness;
        harness.SetPaths(job.input, job.output);
        ASSERT_EQ(harness.RunHere(), 0);
        const Bytes mp4 = fixtures::ReadFileBytes(job.output);
        // FindCode gives the offset of the type code; the box starts 4 bytes earlier, at its size
        // field. The audio profile is at 21: 12 bytes of box header and version, 1 tag byte, 4
        // length bytes, 2 id bytes and 2 other profile bytes come first. The visual profile
        // follows at 22.
        const std::size_t iods = FindCode(mp4, "iods") - 4;
        // Stops here when the file ends too early, before the profile bytes are indexed.
        ASSERT_LT(iods + 23, mp4.size());
        EXPECT_EQ(mp4[iods + 21], kinds.audioProfile);
        EXPECT_EQ(mp4[iods + 22], kinds.visualProfile);
        EXPECT_EQ(fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v error -show_entries format_tags=compatible_brands -of csv=p=0 " +
                                       fixtures::ShellQuote(job.output.string())),
                  std::string(kinds.brands) + "\n");
        EXPECT_EQ(fixtures::GStreamerPlayProblems(job.output), "");
    }
}

TEST(ConversionWorker, NoBlocksGiveTracksWithoutSamplesAndNoProgress) {
    const Job job = WriteInput(MakeSmallRecording(0));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.RunHere();
    // Without blocks there is no 1000 either: progress is posted for converted blocks, and the end
    // message alone tells that the job is over.
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_JOB_END, 0}}));
    // Both tracks are there, with their codecs and without samples.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(job.output);
    // Asserted, since the next lines index both streams. Their order follows the track records:
    // video is record 0, audio record 1.
    ASSERT_EQ(probe.streams.size(), 2u);
    EXPECT_EQ(probe.streams[0].codec, "h264");
    EXPECT_EQ(probe.streams[1].codec, "aac");
    EXPECT_TRUE(probe.packets.empty());
}

TEST(ConversionWorker, StopAfterTheFirstBlockKeepsThatBlockInAPlayableFile) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    // Stopping from the progress callback makes the moment exact: the first block is done and the
    // second not begun, with no dependence on timing.
    harness.OnProgress([&](std::intptr_t) { harness.Control().state = CONVERSION_STOP; });
    // A stopped job still returns 0, like a finished one. The difference is in the end message,
    // which carries 1 instead of 0.
    EXPECT_EQ(harness.RunHere(), 0);
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_PROGRESS, 333}, {NOTIFY_JOB_END, 1}}));
    EXPECT_EQ(PacketCount(job.output, "video"), 1u);
    EXPECT_EQ(PacketCount(job.output, "audio"), 1u);
}

TEST(ConversionWorker, PausedWorkerPostsNothingUntilResumed) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    // Set before Start, so that the worker finds the pause before its first block; set afterwards,
    // a small job could be over already.
    harness.Control().state = CONVERSION_PAUSED;
    harness.Start();
    // Long enough for an unpaused worker to convert three tiny blocks and post, so silence here
    // means that the pause held.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(harness.Posts().empty());
    harness.Control().state = CONVERSION_RUNNING;
    // The worker runs on its own thread, so the full list of posts is compared after the end has
    // been seen.
    ASSERT_TRUE(harness.WaitForEnd());
    EXPECT_EQ(harness.Progress(), (std::vector<std::intptr_t>{333, 666, 1000}));
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 0}));
}

TEST(ConversionWorker, StopWhilePausedEndsWithinAPauseInterval) {
    const Job job = WriteInput(MakeSmallRecording(3));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    std::promise<void> paused;
    // A promise can be set once and throws the second time. The exchange lets just the first
    // progress message set it, should further blocks be converted.
    std::atomic<bool> pausedOnce{false};
    harness.OnProgress([&](std::intptr_t) {
        // The pause must be written before the promise is set. In the other order the test could
        // wake and write CONVERSION_STOP first, and this line would then overwrite it and leave
        // the worker paused.
        harness.Control().state = CONVERSION_PAUSED;
        if (!pausedOnce.exchange(true)) paused.set_value();
    });
    harness.Start();
    // Stopped while it waits in its pause, whenever a loaded machine lets it get there.
    ASSERT_EQ(paused.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The promise is set inside the callback, a little before the worker gets to its waiting loop;
    // this delay lets it arrive there.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    harness.Control().state = CONVERSION_STOP;
    ASSERT_TRUE(harness.WaitForEnd(std::chrono::seconds(30)));
    EXPECT_EQ(harness.Posts(), (std::vector<Post>{{NOTIFY_PROGRESS, 333}, {NOTIFY_JOB_END, 1}}));
    EXPECT_EQ(PacketCount(job.output, "video"), 1u);
}

// One damaged input and the exact text the worker may print for it. The file is made by a
// function, so it is built when its test runs and not during static initialization, and may use
// calls that throw.
struct FailureCase {
    const char* name;
    std::function<Bytes()> file;
    const char* diagnostic;  // expected on standard error (standard output carries reports), or ""
};

// Reads the offset of the first frame block, a little-endian 32-bit word 12 bytes after the spix
// code. The top byte is widened before its shift by 24, since a value from 0x80 up would not fit
// in a signed int.
std::size_t FirstBlock(const Bytes& file) {
    const std::size_t spix = FindCode(file, "spix");
    return file[spix + 12] | (file[spix + 13] << 8) | (file[spix + 14] << 16) | std::size_t(file[spix + 15]) << 24;
}

// Replaces one word of the first block's 24-byte header in an otherwise valid recording. The cases
// use word 12, the payload offset, and word 20, the number of sample entries.
Bytes WithFirstBlockWord(std::size_t offsetInBlock, std::uint32_t value) {
    Bytes file = MakeSmallRecording(3);
    PutLe32At(file, FirstBlock(file) + offsetInBlock, value);
    return file;
}

// Frames that would vanish: the window must not show such a job as done.
Bytes WithEmptyIndex() {
    Bytes file = MakeSmallRecording(3);
    PutLe32At(file, FindCode(file, "bfhd") + 16, 0);  // the index entry count
    return file;
}
Bytes WithFirstBlockHeaderZeroed() {
    Bytes file = MakeSmallRecording(3);
    // The index still points at this block, so the damage shows when the worker reads the header
    // there.
    std::fill_n(file.begin() + std::ptrdiff_t(FirstBlock(file)), 24, 0);
    return file;
}
Bytes WithFirstVideoPayloadZeroed() {
    Bytes file = MakeSmallRecording(3);
    const std::size_t block = FirstBlock(file);
    // Three bytes of the offset are enough for a file this small.
    const std::size_t payload = file[block + 12] | (file[block + 13] << 8) | (file[block + 14] << 16);
    // The first sample entry follows the 24-byte header and belongs to the video track. Its size
    // takes the low 22 bits, so the mask 0x3F drops the upper two bits of the third byte.
    const std::size_t size = file[block + 24] | (file[block + 25] << 8) | ((file[block + 26] & 0x3F) << 16);
    std::fill_n(file.begin() + std::ptrdiff_t(payload), size, 0);
    return file;
}
Bytes FollowedByASecondRecording() {
    Bytes file = MakeSmallRecording(3);
    // The first recording's index lists its own three blocks, so converting by that index alone
    // would silently lose the two that follow.
    const Bytes second = MakeSmallRecording(2);
    file.insert(file.end(), second.begin(), second.end());
    return file;
}

// Each entry changes one thing in a valid recording, except the first, which has no structure at
// all. Names become test names, so they must be unique and made of letters, digits or underscores.
const FailureCase FAILURE_CASES[] = {
    {"NotARecording", [] { return Bytes(100, 'x'); }, ""},
    {"EmptyIndexOverFrameData", WithEmptyIndex, ""},
    {"ZeroedBlockHeader", WithFirstBlockHeaderZeroed, ""},
    {"ZeroedVideoPayload", WithFirstVideoPayloadZeroed, ""},
    {"SecondRecordingFollows", FollowedByASecondRecording, ""},
    {"TooManySampleEntries", [] { return WithFirstBlockWord(20, 5462); }, ""},
    {"PayloadOffsetPastTheEnd", [] { return WithFirstBlockWord(12, 0x7FFFFFF0); }, ""},
    {"NalLengthPastItsPayload", [] {
         Bytes file = MakeSmallRecording(3);
         // The slice is found by its length prefix 00 00 00 05. FindCode compares four raw bytes,
         // so the zeros do not end the code early, and starting at bfdt skips equal bytes in the
         // headers. The payload has 9 bytes, 4 of them the prefix, so 5 are left when 9 are
         // claimed.
         const std::size_t slice = FindCode(file, "\x00\x00\x00\x05", FindCode(file, "bfdt"));
         file[slice + 3] = 9;  // the NAL unit now claims more bytes than its payload has
         return file;
     }, ""},
    {"BlockHeaderPastTheEnd", [] {
         Bytes file = MakeSmallRecording(3);
         // Points an index entry at a place with 10 bytes left in the file, too few for a 24-byte
         // block header.
         PutLe32At(file, FindCode(file, "spix") + 12 + 12, std::uint32_t(file.size() - 10));
         return file;
     }, ""},
    {"VideoConfigWithoutPps", [] {
         Bytes file = MakeSmallRecording(1);
         const std::size_t avcC = FindCode(file, "avcC");
         // After the code, the record has 6 fixed bytes, 2 for the SPS length, the 10-byte SPS and
         // 1 for the PPS count. The PPS length is then at 19 and 20, and this sets its low byte
         // from 4 to 200.
         file[avcC + 4 + 10 + 10] = 200;  // PPS length beyond the record
         return file;
     }, "add video track failed.\n"},
    {"AudioSampleRateZero", [] {
         Bytes file = MakeSmallRecording(1);
         const std::size_t mp4a = FindCode(file, "mp4a");
         // Bytes 28 and 29 after the code, where an MP4 audio sample entry keeps the whole-number
         // half of its 16.16 sample rate.
         file[mp4a - 20 + 48] = 0;
         file[mp4a - 20 + 49] = 0;
         return file;
     }, "add audio track failed.\n"},
};

class ConversionWorkerFailure : public ::testing::TestWithParam<FailureCase> {};

// Every damaged input must end alike: return value -1, a single end message with outcome 2, and
// neither an output nor a temporary file. Progress may come before the end, since some damage lies
// behind readable headers.
TEST_P(ConversionWorkerFailure, EndsWithOutcomeTwoAndLeavesNoOutput) {
    const FailureCase& c = GetParam();
    const Job job = WriteInput(c.file());
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The capture is on just for this call, and both streams are compared in full, so a stray
    // message fails the test too.
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.diagnostic);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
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
    // The folder was empty before, so this covers the output and a temporary file of whatever
    // name.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(ConversionWorker, AFailedJobKeepsAnExistingOutputFile) {
    Job job = WriteInput(WithFirstBlockWord(20, 6000));
    // The old file must survive byte for byte, so the worker may not open or truncate the output
    // path before the job has succeeded.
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
    // The added "." makes the two paths differ as text while they name the same file, so comparing
    // strings would not be enough to refuse the job.
    harness.SetPaths(job.input, job.input.parent_path() / "." / job.input.filename());
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
    EXPECT_EQ(fixtures::ReadFileBytes(job.input), before);
}

TEST(ConversionWorker, UnterminatedPathIsRefused) {
    const Job job = WriteInput(MakeSmallRecording(1));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    // Fills the whole array and leaves no terminating zero. It has to follow SetPaths, which
    // writes the paths that the worker reads.
    std::fill(std::begin(harness.Control().outputPath), std::end(harness.Control().outputPath), u'a');
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

using fixtures::Bytes;

struct TracklessCase {
    const char* name;
    std::vector<fixtures::TrackSpec> tracks;
};

// Two ways to have no usable track: no records at all, and records whose kind is neither video nor
// audio.
const TracklessCase TRACKLESS_CASES[] = {
    {"NoTrackRecords", {}},
    {"OnlyRecordsOfUnknownKind", {{"meta", 1000, 40, 0, 0, 0, 0, {}}, {"text", 1000, 40, 0, 0, 0, 0, {}}}},
};

class ConversionWithoutTracks : public ::testing::TestWithParam<TracklessCase> {};

TEST_P(ConversionWithoutTracks, FinishesWithAMovieThatHasNoTracks) {
    // The blocks do hold frames, for tracks 0 and 1. With no track to take them they are passed
    // over, and the job still counts as complete.
    const std::vector<fixtures::FrameBlock> blocks(2, fixtures::FrameBlock{{0, Bytes(40, 7)}, {1, Bytes(9, 3)}});
    const Job job = WriteInput(fixtures::WriteBhd(GetParam().tracks, blocks, {}));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    EXPECT_EQ(harness.RunHere(), 0);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 0}));
    const std::string trace = fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v trace " +
                                                   fixtures::ShellQuote(job.output.string()) + " 2>&1");
    EXPECT_NE(trace.find("type:'mvhd' parent:'moov'"), std::string::npos);
    // An mvhd without any trak shows that the movie header was written for a movie with no tracks.
    EXPECT_EQ(trace.find("type:'trak'"), std::string::npos);
    EXPECT_EQ(fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v error -show_entries format=nb_streams -of csv=p=0 " +
                                   fixtures::ShellQuote(job.output.string())),
              "0\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionWithoutTracks, ::testing::ValuesIn(TRACKLESS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct AudioFrameCase {
    const char* name;
    std::vector<Bytes> frames;  // one per block
};

// The first case has an empty frame between two others. In the second, the leading bytes FF F1
// look like an ADTS sync word; a writer that stripped such a header would change the size and
// checksum compared below.
const AudioFrameCase AUDIO_FRAME_CASES[] = {
    {"EmptyFrameInTheMiddle", {{1, 2, 3}, {}, {4, 5, 6, 7}}},
    {"FirstFrameLooksLikeAnAdtsHeader", {{0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC}, {0xFF, 0xF9}, {0x21}}},
};

class ConversionAudioFrames : public ::testing::TestWithParam<AudioFrameCase> {};

// The writer never judges sample bytes: every frame is one sample, an empty one included,
// and each lasts one frame, so the frames after an empty one keep their times.
TEST_P(ConversionAudioFrames, EveryFrameIsOneSampleOfOneFrameDuration) {
    const auto& frames = GetParam().frames;
    // One block per frame. The callback is given, so an empty frame reaches the file as it is and
    // is not replaced by the default one.
    const Job job = WriteInput(MakeSmallRecording(std::uint32_t(frames.size()), {}, [&](std::uint32_t b) { return frames[b]; }));
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    ASSERT_EQ(harness.RunHere(), 0);

    // The track's sample count and length count the empty frame.
    EXPECT_EQ(fixtures::RunCommand(std::string(QUILLON_FFPROBE) +
                                   " -v error -select_streams a -show_entries stream=duration_ts,nb_frames -of csv=p=0 " +
                                   fixtures::ShellQuote(job.output.string())),
              std::to_string(frames.size() * 1024) + "," + std::to_string(frames.size()) + "\n");
    // ffmpeg reads every sample; GStreamer passes over empty ones. All keep their bytes and times.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(job.output);
    const auto probed = probe.PacketsOf(probe.StreamOf("audio"));
    // Asserted, because the loop below indexes probed by frame number.
    ASSERT_EQ(probed.size(), frames.size());
    const auto demuxed = fixtures::DemuxWithGStreamer(job.output, "audio_0");
    // Counts apart from i because GStreamer leaves out empty frames. In EmptyFrameInTheMiddle,
    // frame 2 is the second buffer, index 1, yet its time must be 2 * 1024 samples and not 1024.
    std::size_t demuxedIndex = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(probed[i].pts, std::int64_t(i) * 1024);
        EXPECT_EQ(probed[i].size, frames[i].size());
        EXPECT_EQ(probed[i].adler32, fixtures::Adler32(frames[i]));
        if (frames[i].empty()) continue;
        ASSERT_LT(demuxedIndex, demuxed.size());
        EXPECT_TRUE(demuxed[demuxedIndex].bytes == frames[i]);
        EXPECT_EQ(demuxed[demuxedIndex].ptsNs, fixtures::ToNanoseconds(std::int64_t(i) * 1024, 44100));
        ++demuxedIndex;
    }
    // Catches buffers beyond the expected ones, which the loop would not look at.
    EXPECT_EQ(demuxed.size(), demuxedIndex);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionAudioFrames, ::testing::ValuesIn(AUDIO_FRAME_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

struct TruncationCase {
    const char* name;
    double keptFraction;  // of the file, cut after the first block is converted
};

const TruncationCase TRUNCATION_CASES[] = {
    {"ToNothing", 0.0},
    {"InsideTheFrameBlocks", 0.8},
};

class ConversionOfAShrinkingInput : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(ConversionOfAShrinkingInput, FailsCleanlyAndLeavesNothing) {
    const Job job = WriteInput(MakeSmallRecording(6));
    // Taken before the run, since the callback changes the size on disk.
    const auto size = fs::file_size(job.input);
    WorkerHarness harness;
    harness.SetPaths(job.input, job.output);
    harness.OnProgress([&](std::intptr_t permille) {
        // Six blocks give 166, 333 and so on, so the limit of 200 is met by the first message
        // alone and the file is cut once, while the worker still has five blocks to read.
        if (permille < 200) fs::resize_file(job.input, std::uintmax_t(double(size) * GetParam().keptFraction));
    });
    EXPECT_EQ(harness.RunHere(), -1);
    EXPECT_EQ(harness.Posts().back(), (Post{NOTIFY_JOB_END, 2}));
    // The shortened input itself stays; a second entry would be an output or a temporary file left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(job.input.parent_path()), fs::directory_iterator()), 1)
        << "only the input is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionOfAShrinkingInput, ::testing::ValuesIn(TRUNCATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Names beside the output that the temporary file must never take over or remove.
struct TemporaryNameCase {
    const char* name;
    bool inputIsNamedLikeTheTemporaryFile;
    bool failingJob;
};

// The first two cases put another file at the temporary name, for a job that succeeds and one that
// fails, since the name is at risk both when the output is written and when it is cleaned up. In
// the third the input itself has that name.
const TemporaryNameCase TEMPORARY_NAME_CASES[] = {
    {"SomebodysPartialDownload", false, false},
    {"SomebodysPartialDownloadAndAFailingJob", false, true},
    {"InputNamedLikeTheTemporaryFile", true, false},
};

class ConversionTemporaryName : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(ConversionTemporaryName, TakesAFreeNameAndTouchesNoOtherFile) {
    const TemporaryNameCase& c = GetParam();
    const fs::path folder = testing::MakeTempFolder("job");
    const fs::path output = folder / "out.mp4";
    // The name for attempt 0, occupied before the run so that the worker has to choose another.
    const fs::path taken = StagedOutput::TemporaryName(output, 0);
    const Bytes recording = c.failingJob ? WithFirstBlockWord(20, 6000) : MakeSmallRecording(3);
    const Bytes unrelated{'m', 'i', 'n', 'e'};
    const fs::path input = c.inputIsNamedLikeTheTemporaryFile ? taken : folder / "in.bhd";
    fixtures::WriteFileBytes(input, recording);
    if (!c.inputIsNamedLikeTheTemporaryFile) fixtures::WriteFileBytes(taken, unrelated);

    WorkerHarness harness;
    harness.SetPaths(input, output);
    EXPECT_EQ(harness.RunHere(), c.failingJob ? -1 : 0);
    // Compares the content and not just the presence, so overwriting the file is noticed as well
    // as removing it.
    EXPECT_EQ(fixtures::ReadFileBytes(taken), c.inputIsNamedLikeTheTemporaryFile ? recording : unrelated);
    EXPECT_EQ(fs::exists(output), !c.failingJob);
    if (!c.failingJob) {
        EXPECT_EQ(PacketCount(output, "video"), 3u);
    }
    // Nothing else: the temporary file was renamed or removed.
    const auto expectedFiles = 1 + (c.inputIsNamedLikeTheTemporaryFile ? 0 : 1) + (c.failingJob ? 0 : 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), expectedFiles);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConversionTemporaryName, ::testing::ValuesIn(TEMPORARY_NAME_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon

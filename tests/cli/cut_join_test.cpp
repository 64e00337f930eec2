// bhd2mp4's --faststart, --from/--to and --join, and bhdinfo --keyframes, run
// as a user would, with the outputs read back by ffmpeg and GStreamer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <sys/wait.h>

#include "tests/cli/cli_run.h"
#include "tests/cli/damage_cases.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/interrupted_run.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;
using testing::CliRun;

// 1,000,000,000 ns / 25 = 40,000,000 ns for one picture.
constexpr std::int64_t FRAME_NS = 40000000;  // 25 pictures a second
// One AAC frame is 1024 samples, about 23.2 ms at 44100 Hz. Audio can be cut or aligned no finer
// than this without re-encoding, so it serves as the tolerance between the tracks.
constexpr double AUDIO_FRAME_SECONDS = 1024.0 / 44100;

// Standard error is merged in so that tests can look for messages and print them on failure. A
// test that parses this output as JSON therefore also fails if the tool prints anything else.
CliRun Bhd2mp4(const std::string& arguments) { return testing::RunBhd2mp4(arguments + " 2>&1"); }

std::string Quoted(const fs::path& path) { return ShellQuote(path.string()); }

fs::path StreamPath(const std::string& name) { return fs::path(QUILLON_FIXTURE_STREAMS) / name; }

// `frames` pictures of a fixture stream and as much audio.
fixtures::Recording WriteRecording(const fs::path& path, const std::string& stream, std::size_t frames,
                                   const std::string& audio = "audio44k.aac") {
    // Picture count sets the audio length at 25 pictures a second: 250 pictures get 10 seconds of
    // audio. The built recording is returned as well as written, so tests can compare outputs with
    // its samples and sync flags.
    fixtures::RecordingOptions options;
    options.videoFrames = frames;
    options.audioSeconds = double(frames) / 25;
    fixtures::Recording recording =
        fixtures::BuildRecording(fixtures::ReadAnnexB(StreamPath(stream)), fixtures::ReadAdts(StreamPath(audio)), options);
    fixtures::WriteFileBytes(path, recording.file);
    return recording;
}

// Takes the checksums of `count` frames from `first`, stopping at the end of the list; a `first`
// past the end gives an empty result. The test is written as i - first < count because first +
// count would overflow with the default SIZE_MAX.
std::vector<std::string> Md5s(const std::vector<fixtures::DecodedFrame>& frames, std::size_t first = 0,
                              std::size_t count = SIZE_MAX) {
    std::vector<std::string> md5s;
    for (std::size_t i = first; i < frames.size() && i - first < count; ++i) md5s.push_back(frames[i].md5);
    return md5s;
}

// Every packet of every stream, as ffmpeg copies them out: equal for two files that hold the same samples.
std::string PacketDigest(const std::string& input) {
    // `input` is pasted into the command unquoted, so a caller can pass a quoted path or "- <
    // file" to feed standard input. The framemd5 output lists timestamps, durations and sizes
    // beside the hashes, so equal digests also mean equal timing.
    int status = 0;
    const std::string digest = fixtures::RunCommand(std::string(QUILLON_FFMPEG) + " -v error -i " + input +
                                                        " -map 0 -c copy -f framemd5 - 2>/dev/null",
                                                    &status);
    EXPECT_EQ(status, 0) << input;
    return digest;
}

TEST(Faststart, MoovComesFirstAndTheSamplesAreThoseOfTheUsualLayout) {
    const fs::path folder = testing::MakeTempFolder("faststart");
    fs::create_directories(folder / "in" / "day");
    WriteRecording(folder / "in" / "a.bhd", "video.h264", 100);
    WriteRecording(folder / "in" / "day" / "b.bhd", "bframes2.h264", 75);

    // The plain conversion is the reference: the --faststart output is compared with it file by
    // file.
    const CliRun plain = Bhd2mp4("--json -d " + Quoted(folder / "plain") + " " + Quoted(folder / "in"));
    ASSERT_EQ(plain.status, 0) << plain.output;
    // Calls the runner directly, without merging standard error, so the output is nothing but JSON
    // lines. --salvage is given on sound recordings and must still report "converted", and -j 2
    // must still give one line per input.
    const CliRun fast = testing::RunBhd2mp4("--faststart --salvage -j 2 --json -d " + Quoted(folder / "fast") + " " + Quoted(folder / "in"));
    ASSERT_EQ(fast.status, 0) << fast.output;
    const auto lines = testing::ParseJsonLines(fast.output);
    ASSERT_EQ(lines.size(), 2u) << fast.output;
    for (const Json::Value& line : lines) EXPECT_EQ(line["outcome"].asString(), "converted");

    // One file lies in a subfolder, which checks that the input's folder structure is kept under
    // the -d folder.
    for (const fs::path& relative : {fs::path("a.mp4"), fs::path("day") / "b.mp4"}) {
        SCOPED_TRACE(relative.string());
        const fs::path usual = folder / "plain" / relative, faststart = folder / "fast" / relative;
        // The box order is the whole difference between the layouts: the index, moov, comes after
        // the sample data in the usual one and before it with --faststart.
        EXPECT_EQ(fixtures::TopLevelBoxes(usual), "ftyp free mdat moov");
        EXPECT_EQ(fixtures::TopLevelBoxes(faststart), "ftyp moov free mdat");
        EXPECT_EQ(PacketDigest(Quoted(faststart)), PacketDigest(Quoted(usual)));
        // Read from a pipe, which cannot seek back to an index at the end.
        EXPECT_EQ(PacketDigest("- < " + Quoted(faststart)), PacketDigest(Quoted(usual)));
        // The order of the redirections matters: standard error first goes to the captured output,
        // and then standard output is thrown away. What comes back is ffprobe's complaints alone,
        // empty when it read the pipe without any.
        const auto pipeComplaints = [](const fs::path& mp4) {
            return fixtures::RunCommand("cat " + Quoted(mp4) + " | " + QUILLON_FFPROBE + " -v error -count_packets -i - 2>&1 >/dev/null");
        };
        EXPECT_EQ(pipeComplaints(faststart), "");
        EXPECT_NE(pipeComplaints(usual).find("partial file"), std::string::npos) << "the check above can fail";
        EXPECT_EQ(fixtures::GStreamerPlayProblems(faststart), "");
    }
}

TEST(Faststart, ASalvagedRecordingHoldsWhatItWouldWithoutTheOption) {
    const fs::path folder = testing::MakeTempFolder("faststart-salvage");
    // The cases share one folder and the same two output names, so the files are removed at the
    // start of a round. Otherwise a conversion that wrote nothing would be compared through the
    // previous case's outputs.
    for (const testing::DamageCase& c : testing::DAMAGE_CASES) {
        SCOPED_TRACE(c.name);
        const fs::path input = testing::WriteDamaged(folder, c);
        const fs::path usual = folder / "usual.mp4", faststart = folder / "faststart.mp4";
        fs::remove(usual);
        fs::remove(faststart);
        // Status 3 marks an output made from a damaged recording, distinct from 0 for a sound one
        // and 1 for a failure. Both layouts must report it.
        EXPECT_EQ(testing::RunBhd2mp4("--salvage " + Quoted(input) + " -o " + Quoted(usual) + " 2>/dev/null").status, 3);
        EXPECT_EQ(testing::RunBhd2mp4("--salvage --faststart " + Quoted(input) + " -o " + Quoted(faststart) + " 2>/dev/null").status, 3);
        EXPECT_EQ(fixtures::TopLevelBoxes(faststart), "ftyp moov free mdat");
        EXPECT_EQ(PacketDigest(Quoted(faststart)), PacketDigest(Quoted(usual)));
    }
}

TEST(Faststart, AnInterruptWhileTheSamplesAreCopiedLeavesNoFile) {
    // Its index already names every sample: a file with only some of them would not play.
    const fs::path folder = testing::MakeTempFolder("faststart-interrupt");
    fixtures::WriteRecordingFile(folder / "long.bhd", 60);
    const fs::path output = folder / "long.mp4";
    // The output grows under a ".part" name, and the helper is given that path along with the
    // command. After the interrupt neither the partial nor the final name may exist.
    const fs::path partial = output.string() + ".part";
    const fixtures::InterruptedRun run = fixtures::InterruptMidJob(
        {QUILLON_BHD2MP4, "--faststart", (folder / "long.bhd").string(), "-o", output.string()}, partial, std::chrono::seconds(60));
    ASSERT_TRUE(run.started);
    // On a fast machine the job may finish first. Nothing was interrupted then, so the test is
    // skipped, not failed.
    if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be interrupted";
    // The tool must end by its own exit and not be killed by the signal; WEXITSTATUS has a meaning
    // only in that case. 130 is the shell convention of 128 plus SIGINT's number, 2.
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 130);
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_FALSE(fs::exists(output));
}

// One cut and what must come out of it. Picture numbers follow from the times at 25 a second:
// --from 2.6 gives picture 65, counted from 0 in display order.
struct CutCase {
    const char* name;
    const char* stream;
    std::size_t frames;  // of the recording
    const char* arguments;
    std::size_t firstShown;  // the stream's picture shown first, in display order
    std::size_t shown;       // pictures shown
    // Pictures before the first shown are copied and hidden by the edit list.
    // GStreamer 1.22's qtdemux then ends the video early (as with ffmpeg's own
    // cuts), so its picture count is checked only where nothing is hidden.
    bool hiddenLead;
    double seconds;  // shown, from the start of the first picture shown to --to or the end
};

// A picture partly inside the window counts as shown. Picture 65 spans 2.60 to 2.64, so --from
// 2.61 still starts with it, and up to 4 s (picture 100) that makes 35 pictures. --to 1.5 falls at
// 37.5 pictures, so 38 are shown, the last for half its time. With --keyframe-cut the start moves
// back to the IDR picture: 2.6 becomes 2.0, picture 50, and nothing is hidden.
const CutCase CUT_CASES[] = {
    {"OnAnIdrPicture", "video.h264", 250, "--from 2 --to 4", 50, 50, false, 2},
    {"BetweenIdrPictures", "video.h264", 250, "--from 00:00:02.600 --to 0:04.2", 65, 40, true, 1.6},
    {"InsideThePictureAtTheStart", "video.h264", 250, "--from 2.61 --to 4", 65, 35, true, 1.4},
    {"InsideTheFirstGop", "video.h264", 250, "--from 0.4 --to 0.8", 10, 10, true, 0.4},
    {"InsideTheLastGopToTheEnd", "video.h264", 250, "--from 9.6", 240, 10, true, 0.4},
    {"OnlyTheEnd", "video.h264", 250, "--to 1.5", 0, 38, false, 1.5},
    {"AtTheKeyframeBefore", "video.h264", 250, "--from 2.6 --to 4 --keyframe-cut", 50, 50, false, 2},
    {"BFramesBetweenIdrPictures", "bframes2.h264", 200, "--from 1.4 --to 2.2", 35, 20, true, 0.8},
    {"BFramesInsideTheLastGop", "bframes2.h264", 200, "--from 7.4 --to 7.9", 185, 13, true, 0.5},
    {"BPyramidOnAnIdrPicture", "bframes3-pyramid.h264", 200, "--from 3 --to 5", 75, 50, false, 2},
    {"BPyramidInsideTheLastGopToTheEnd", "bframes3-pyramid.h264", 200, "--from 7.6", 190, 10, true, 0.4},
    {"BPyramidAtTheKeyframeBefore", "bframes3-pyramid.h264", 200, "--from 3.5 --to 4.5 --keyframe-cut", 75, 38, false, 1.5},
};

class Cut : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cut, ShowsTheStreamsPicturesFromTheStartForTheLengthAsked) {
    const CutCase& c = GetParam();
    const fs::path folder = testing::MakeTempFolder("cut");
    const fixtures::Recording recording = WriteRecording(folder / "in.bhd", c.stream, c.frames);
    const fs::path mp4 = folder / "cut.mp4";
    // The same cut is made with both layouts. The leading space separates the option from the
    // case's arguments.
    for (const char* layout : {"", " --faststart"}) {
        SCOPED_TRACE(layout);
        fs::remove(mp4);
        const CliRun run = Bhd2mp4(std::string(c.arguments) + layout + " " + Quoted(folder / "in.bhd") + " -o " + Quoted(mp4));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fixtures::DecodeErrors(mp4), "");

        // ffmpeg shows the stream's own pictures, from the one asked for.
        const auto reference = fixtures::DecodeVideoFrames(StreamPath(c.stream));
        // The reference is decoded from the raw stream in display order, so the case's picture
        // numbers index it directly, also where B-frames are stored in another order. An extra,
        // missing or shifted picture makes the lists differ.
        EXPECT_EQ(Md5s(fixtures::DecodeVideoFrames(mp4)), Md5s(reference, c.firstShown, c.shown));

        // The video is shown for exactly that long: its edit ends at --to, even inside a picture.
        const std::string duration = fixtures::RunCommand(std::string(QUILLON_FFPROBE) +
                                                          " -v error -select_streams v -show_entries stream=duration -of csv=p=0 " + Quoted(mp4));
        // The duration is printed with six decimals, hence the tolerance of one microsecond. The
        // value is the exact window, not a whole number of pictures: 1.5 s for the 38 pictures of
        // --to 1.5, which would last 1.52 s in full.
        EXPECT_NEAR(std::stod(duration), c.seconds, 1e-6) << duration;

        // The copy starts at an IDR picture; the sync samples are the IDR pictures.
        const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
        const auto video = probe.PacketsOf(probe.StreamOf("video"));
        ASSERT_FALSE(video.empty());
        EXPECT_TRUE(video[0].key);
        // The copy may start before the first picture shown, so its place in the recording is
        // found by looking up the checksum of its first packet among the recording's samples.
        std::size_t first = 0;
        while (first < recording.videoSamples.size() && fixtures::Adler32(recording.videoSamples[first]) != video[0].adler32) ++first;
        // Checks that the copied run lies within the recording before the loop indexes it. If no
        // sample matched, `first` equals the sample count, and adding the non-empty packet list
        // breaks the bound, so the failed search is caught here too.
        ASSERT_LT(first + video.size(), recording.videoSamples.size() + 1);
        // Packets are compared in stored order, hidden lead included, so the cut must be an
        // unbroken, unaltered run of the recording's samples with the same sync flags.
        for (std::size_t i = 0; i < video.size(); ++i) {
            EXPECT_EQ(video[i].adler32, fixtures::Adler32(recording.videoSamples[first + i])) << i;
            EXPECT_EQ(video[i].key, recording.videoSync[first + i]) << i;
        }

        // GStreamer plays it cleanly, shows the same number of pictures from time 0 and ends after the last.
        EXPECT_EQ(fixtures::GStreamerPlayProblems(mp4), "");
        if (!c.hiddenLead) {
            const auto playback = fixtures::PlayVideoWithGStreamer(mp4);
            ASSERT_EQ(playback.framesNs.size(), c.shown);
            EXPECT_EQ(playback.framesNs.front(), 0);
            // The tolerance is one picture because the last one may be cut short: 38 pictures make
            // 1.52 s while the edit ends at 1.5 s.
            EXPECT_NEAR(double(playback.endNs), double(c.shown) * FRAME_NS, FRAME_NS);
        }

        // Audio ends with the video, within one audio frame.
        const auto audio = probe.PacketsOf(probe.StreamOf("audio"));
        ASSERT_FALSE(audio.empty());
        // Packet times are in ticks of the 44100 Hz audio track, the rate of WriteRecording's
        // default audio. The end is the last packet's start plus its duration.
        const double audioEnd = double(audio.back().pts + audio.back().duration) / 44100;
        // Counts whole pictures, so a picture cut short by --to is taken at its full 40 ms; the
        // difference stays within the one audio frame allowed below.
        const double videoEnd = double(c.shown) * FRAME_NS / 1e9;
        EXPECT_LE(std::abs(audioEnd - videoEnd), AUDIO_FRAME_SECONDS) << audioEnd << " " << videoEnd;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Cut, ::testing::ValuesIn(CUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cut, TimesOutsideTheRecordingAreUsageErrors) {
    const fs::path folder = testing::MakeTempFolder("cut-errors");
    // 250 pictures make a recording of 10 seconds, which the first two cases overrun: one starts
    // at 10.5 s, the other ends at 11 s.
    WriteRecording(folder / "in.bhd", "video.h264", 250);
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The first two cases can be judged only against the length of the recording, the others from
    // the command line alone. In 1:75 the seconds field is over 59, so it is refused and not read
    // as 2:15.
    const Case cases[] = {
        {"--from 10.5", "the cut starts at or after the end of the recording (the recording lasts 10.0"},
        {"--from 5 --to 0:11", "the cut ends after the end of the recording"},
        {"--from 5 --to 4", "--to must come after --from"},
        {"--from 1:75", "--from needs a time: seconds, MM:SS or HH:MM:SS.mmm, not '1:75'"},
        {"--to five", "--to needs a time"},
        {"--keyframe-cut", "--keyframe-cut needs --from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Bhd2mp4(std::string(c.arguments) + " " + Quoted(folder / "in.bhd") + " -o " + Quoted(folder / "out.mp4"));
        // Bad times give the usage status 2, also where the recording had to be read to find them
        // out, and no output file may be left behind.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(folder / "out.mp4"));
    }
}

class Join : public ::testing::Test {
protected:
    // Runs before each Join test, so the tests get fresh recordings and cannot see one another's
    // outputs.
    void SetUp() override {
        folder_ = testing::MakeTempFolder("join");
        fs::create_directories(folder_ / "day");
        // Name order differs from the order they were written in.
        for (const auto& [name, frames] : {std::pair{"2.bhd", 75}, {"1.bhd", 50}, {"3.bhd", 25}})
            recordings_[name[0] - '1'] = WriteRecording(folder_ / "day" / name, "video.h264", std::size_t(frames));
    }
    fs::path folder_;
    // Indexed by the digit in the file name less one, so the array is in name order, the order of
    // joining, and not in the order of writing: 50, 75 and 25 pictures.
    fixtures::Recording recordings_[3];
};

TEST_F(Join, HoldsEveryPictureOfEveryRecordingInOrderInStepWithTheAudio) {
    const fs::path mp4 = folder_ / "day.mp4";
    // The folder itself is the input, so the tool has to find the recordings and put them in name
    // order.
    const CliRun run = Bhd2mp4("--join --faststart --json " + Quoted(folder_ / "day") + " -o " + Quoted(mp4));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = testing::ParseJsonLines(run.output);
    // A join makes one output and so one JSON line. Its "input" is the first recording, and
    // "joined" lists the rest in order.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["input"].asString(), (folder_ / "day" / "1.bhd").string());
    ASSERT_EQ(lines[0]["joined"].size(), 2u);
    EXPECT_EQ(lines[0]["joined"][0].asString(), (folder_ / "day" / "2.bhd").string());
    EXPECT_EQ(lines[0]["joined"][1].asString(), (folder_ / "day" / "3.bhd").string());
    EXPECT_EQ(lines[0]["samples"]["video"].asUInt(), 150u);
    EXPECT_EQ(fixtures::DecodeErrors(mp4), "");
    EXPECT_EQ(fixtures::GStreamerPlayProblems(mp4), "");

    const auto reference = fixtures::DecodeVideoFrames(StreamPath("video.h264"));
    std::vector<std::string> expected;
    // The recordings are all cut from the start of the same stream, so the expected pictures begin
    // again at picture 0 for each part. A part in the wrong place would show up as a different
    // sequence.
    for (std::size_t frames : {50, 75, 25}) {
        const auto part = Md5s(reference, 0, frames);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(Md5s(fixtures::DecodeVideoFrames(mp4)), expected);

    // Each recording starts on both tracks at once, and its pictures follow one another.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    const auto video = probe.PacketsOf(probe.StreamOf("video"));
    const auto audio = probe.PacketsOf(probe.StreamOf("audio"));
    ASSERT_EQ(video.size(), 150u);
    // These mark where the current recording begins in each track's packet list and move on by its
    // sample counts at the end of a round.
    std::size_t firstPicture = 0, firstAudio = 0;
    for (const fixtures::Recording& recording : recordings_) {
        // Video times are in 90000ths of a second and audio times in samples at 44100 Hz; both are
        // turned into seconds to be compared. at() throws if the audio has run out, where [] would
        // read past the end.
        const double videoStart = double(video[firstPicture].pts) / 90000, audioStart = double(audio.at(firstAudio).pts) / 44100;
        EXPECT_LT(std::abs(videoStart - audioStart), AUDIO_FRAME_SECONDS) << "recording starting at picture " << firstPicture;
        EXPECT_TRUE(video[firstPicture].key);
        // Starts at 1, so the steps are checked inside a recording and not across a join, where
        // the last picture may be held until the audio ends. At 25 pictures a second a step is
        // 90000 / 25 = 3600 ticks.
        for (std::size_t i = 1; i < recording.videoSamples.size(); ++i)
            EXPECT_EQ(video[firstPicture + i].pts - video[firstPicture + i - 1].pts, 3600) << firstPicture + i;
        // Audio steps are one frame of 1024 samples, again leaving out the step into the next
        // recording.
        for (std::size_t i = 1; i < recording.audioSamples.size(); ++i)
            EXPECT_EQ(audio[firstAudio + i].pts - audio[firstAudio + i - 1].pts, 1024) << firstAudio + i;
        firstPicture += recording.videoSamples.size();
        firstAudio += recording.audioSamples.size();
    }
    // The counts of the three recordings must use up the whole audio track, so no packet was added
    // or left over.
    EXPECT_EQ(firstAudio, audio.size());
}

TEST_F(Join, CutsTheJoinedTimeline) {
    // The first recording's 50 pictures last until its audio ends.
    const double audioFrames = double(recordings_[0].audioSamples.size());
    // The second recording starts where the first one's audio ends, rounded up to a whole video
    // tick. With 87 audio frames that is 89088 / 44100 s, or 181812.2 ticks, so it starts at tick
    // 181813, about 2.0201 s, and not at the 2.0 s where 50 pictures would end.
    const double secondStart = std::ceil(audioFrames * 1024 * 90000 / 44100) / 90000;
    const fs::path mp4 = folder_ / "cut.mp4";
    const CliRun run = Bhd2mp4("--join --from 1.6 --to 2.6 " + Quoted(folder_ / "day" / "1.bhd") + " " +
                               Quoted(folder_ / "day" / "2.bhd") + " -o " + Quoted(mp4));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto reference = fixtures::DecodeVideoFrames(StreamPath("video.h264"));
    // Counts the second recording's pictures that begin before --to: (2.6 - 2.0201) * 25 is about
    // 14.5, so 15 are shown, the last one in part.
    const auto fromSecond = std::size_t(std::ceil((2.6 - secondStart) * 25));
    // 1.6 s is picture 40 of the first recording, which leaves its last ten, 40 to 49.
    std::vector<std::string> expected = Md5s(reference, 40, 10);
    const auto part = Md5s(reference, 0, fromSecond);
    expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Md5s(fixtures::DecodeVideoFrames(mp4)), expected);
}

TEST_F(Join, RecordingsThatCannotShareADescriptionAreRefused) {
    // The same video with 48000 Hz audio, so the audio rate is the mismatch to be reported.
    WriteRecording(folder_ / "stereo.bhd", "video.h264", 25, "audio48k.aac");
    const fs::path mp4 = folder_ / "refused.mp4";
    const CliRun run = Bhd2mp4("--join " + Quoted(folder_ / "day" / "1.bhd") + " " + Quoted(folder_ / "stereo.bhd") + " -o " + Quoted(mp4));
    // Status 1, not the usage status 2: the command line is valid and the recordings are at fault.
    // The message must name the refused file, the one it was held against and both values.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find((folder_ / "stereo.bhd").string() + " cannot be joined to " + (folder_ / "day" / "1.bhd").string() +
                              ": its audio sample rate 48000, not 44100"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(mp4));
}

TEST(Keyframes, BhdinfoListsWhenTheIdrPicturesAreShown) {
    const fs::path folder = testing::MakeTempFolder("keyframes");
    struct Case {
        const char* stream;
        std::size_t frames;
    };
    // The second stream stores its pictures in an order other than the one they are shown in, so a
    // tool that listed storage times as display times could be told apart.
    for (const Case& c : {Case{"video.h264", 100}, Case{"bframes3-pyramid.h264", 100}}) {
        SCOPED_TRACE(c.stream);
        const fixtures::Recording recording = WriteRecording(folder / "in.bhd", c.stream, c.frames);
        // The fixture streams have an IDR picture every 25, each shown first of its group.
        std::vector<double> expected;
        for (std::size_t i = 0; i < recording.videoSync.size(); ++i)
            if (recording.videoSync[i]) expected.push_back(double(i) / 25);
        // Guards the fixture before the tool is judged. Exact comparison of doubles is sound here,
        // as 25, 50 and 75 divided by 25 give whole numbers.
        ASSERT_EQ(expected, (std::vector<double>{0, 1, 2, 3}));

        const CliRun json = testing::RunBhdinfo("--keyframes --json " + Quoted(folder / "in.bhd"));
        ASSERT_EQ(json.status, 0) << json.output;
        const Json::Value document = testing::ParseJson(json.output);
        std::vector<double> listed;
        for (const Json::Value& time : document["keyframes"]) listed.push_back(time.asDouble());
        // Compares the lists as wholes, so a missing, extra or misplaced keyframe fails as well as
        // a wrong time.
        EXPECT_EQ(listed, expected);
        const CliRun text = testing::RunBhdinfo("--keyframes " + Quoted(folder / "in.bhd"));
        // The text form prints the times in seconds with three decimals on one indented line; the
        // newline in the pattern makes sure that nothing follows the fourth.
        EXPECT_NE(text.output.find("  keyframes (s): 0.000 1.000 2.000 3.000\n"), std::string::npos) << text.output;
        // Without --keyframes the list must not appear.
        EXPECT_EQ(testing::RunBhdinfo(Quoted(folder / "in.bhd")).output.find("keyframes (s)"), std::string::npos);
    }
}

}  // namespace
}  // namespace quillon

// Runs the bhdinfo binary on sound, damaged and broken recordings.
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <cmath>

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

CliRun Bhdinfo(const std::string& arguments) { return testing::RunBhdinfo(arguments); }

// Expectation failures here are not fatal, so the output is still parsed and returned to the
// caller. The newline count holds the tool to a single compact line per document, which is what
// lets the output for several files be split on line ends.
Json::Value InfoJson(const fs::path& file, int expectedStatus) {
    const CliRun run = Bhdinfo("--json " + ShellQuote(file.string()));
    EXPECT_EQ(run.status, expectedStatus) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one line per file";
    return ParseJson(run.output);
}

// What ffprobe says of the first stream of an elementary stream file.
Json::Value FfprobeStream(const fs::path& file) {
    // The path goes through the shell and so is quoted. An elementary stream file holds a single
    // stream, hence index 0.
    return ParseJson(fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v error -of json -show_streams " +
                                          ShellQuote(file.string())))["streams"][0];
}

TEST(Bhdinfo, DescribesTheTracksAsFfprobeSeesTheirStreams) {
    const fs::path streams = QUILLON_FIXTURE_STREAMS;
    const auto video = fixtures::ReadAnnexB(streams / "video.h264");
    const auto audio = fixtures::ReadAdts(streams / "audio48k.aac");
    fixtures::RecordingOptions options;
    // 125 pictures at 25 a second last 5 seconds, the same as the audio, so both tracks should
    // report the same length.
    options.videoFrames = 125;
    options.audioSeconds = 5;
    const fs::path folder = testing::MakeTempFolder("info");
    fixtures::WriteFileBytes(folder / "cam.bhd", fixtures::BuildRecording(video, audio, options).file);

    const Json::Value info = InfoJson(folder / "cam.bhd", 0);
    EXPECT_TRUE(info["sound"].asBool());
    EXPECT_EQ(info["problems"].size(), 0u);
    ASSERT_EQ(info["tracks"].size(), 2u);
    const Json::Value& v = info["tracks"][0];
    const Json::Value probedVideo = FfprobeStream(streams / "video.h264");
    EXPECT_EQ(v["codec"].asString(), "h264");
    EXPECT_EQ(v["profile"].asString(), probedVideo["profile"].asString());
    // ffprobe gives the H.264 level as the integer level_idc, 40 for level 4.0, so the two numbers
    // compare without scaling.
    EXPECT_EQ(v["levelIdc"].asInt(), probedVideo["level"].asInt());
    EXPECT_EQ(v["width"].asInt(), probedVideo["width"].asInt());
    EXPECT_EQ(v["height"].asInt(), probedVideo["height"].asInt());
    EXPECT_DOUBLE_EQ(v["frameRate"].asDouble(), 25.0);
    EXPECT_EQ(v["samples"].asUInt64(), 125u);
    EXPECT_DOUBLE_EQ(v["seconds"].asDouble(), 5.0);

    const Json::Value& a = info["tracks"][1];
    const Json::Value probedAudio = FfprobeStream(streams / "audio48k.aac");
    EXPECT_EQ(a["codec"].asString(), "aac");
    EXPECT_EQ(a["objectTypeName"].asString(), "AAC " + probedAudio["profile"].asString());
    // ffprobe writes the sample rate as a JSON string. Taking both sides with asString makes the
    // comparison work whether bhdinfo writes a number or a string.
    EXPECT_EQ(a["configSampleRate"].asString(), probedAudio["sample_rate"].asString());
    EXPECT_EQ(a["channels"].asInt(), probedAudio["channels"].asInt());
    // An AAC frame holds 1024 samples, so 5 seconds at 48000 Hz need 234.375 frames. The expected
    // count is rounded up to 235, the last frame reaching past the 5 seconds.
    EXPECT_EQ(a["samples"].asUInt64(), std::uint64_t(std::ceil(5.0 * 48000 / 1024)));

    // The same file without --json: the plain text is matched by fragments, so its layout may
    // change without breaking the test.
    const CliRun text = Bhdinfo(ShellQuote((folder / "cam.bhd").string()));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("sound"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("H.264 " + probedVideo["profile"].asString()), std::string::npos) << text.output;
}

class BhdinfoOnDamage : public ::testing::TestWithParam<testing::DamageCase> {};

// The expected figures come from testing::Expected, worked out from the damage case and not from
// the tool's output. The JSON and the text report are then held to the same figures.
TEST_P(BhdinfoOnDamage, ReportsWhereTheDamageStartsAndWhatSalvageWouldRecover) {
    const testing::DamageCase& c = GetParam();
    const fs::path file = testing::WriteDamaged(testing::MakeTempFolder("info"), c);
    const testing::ExpectedSalvage expected = testing::Expected(c);

    // Damage gives exit status 1 even though the file is readable and can be salvaged.
    const Json::Value info = InfoJson(file, 1);
    EXPECT_TRUE(info["readable"].asBool());
    EXPECT_FALSE(info["sound"].asBool());
    const Json::Value& problems = info["problems"];
    // The damage may be reported as one of several problems, so the list is searched for the first
    // text that contains the case's phrase.
    const auto named = std::find_if(problems.begin(), problems.end(), [&](const Json::Value& problem) {
        return problem["text"].asString().find(c.problem) != std::string::npos;
    });
    // This has to be an ASSERT: the lines below dereference the iterator, which must not be the
    // end.
    ASSERT_NE(named, problems.end()) << problems;
    // The block number is compared just for problems whose text begins with "frame block"; other
    // kinds of damage are checked by their text alone.
    if ((*named)["text"].asString().starts_with("frame block")) {
        EXPECT_EQ((*named)["block"].asUInt64(), c.block);
    }
    const Json::Value& salvage = info["salvage"];
    EXPECT_TRUE(salvage["possible"].asBool());
    // Whether the salvage had to scan depends on the kind of damage, so the case itself says which
    // is expected.
    EXPECT_EQ(salvage["scanned"].asBool(), c.scanned);
    EXPECT_EQ(salvage["blocksRecovered"].asUInt64(), expected.blocks);
    EXPECT_EQ(salvage["videoFrames"].asUInt64(), expected.videoFrames.size());
    EXPECT_EQ(salvage["blocksLost"].asUInt64(), expected.blocksLost);

    const CliRun text = Bhdinfo(ShellQuote(file.string()));
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.output.find("damaged"), std::string::npos) << text.output;
    // The text report must name the same number of recoverable blocks as the JSON did, after the
    // option that would recover them.
    EXPECT_NE(text.output.find("--salvage: " + std::to_string(expected.blocks) + " frame blocks"), std::string::npos)
        << text.output;
}

// The case name becomes the test's suffix, so names must be unique and made of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, BhdinfoOnDamage, ::testing::ValuesIn(testing::DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bhdinfo, UnreadableFilesAndUsageErrors) {
    const fs::path folder = testing::MakeTempFolder("info");
    // 64 bytes of 'x' hold no box header that could pass for the start of an ISO media file.
    fixtures::WriteFileBytes(folder / "junk.bhd", fixtures::Bytes(64, 'x'));
    const fs::path sound = folder / "sound.bhd";
    fixtures::WriteFileBytes(sound, testing::MakeSmallRecording());

    const Json::Value junk = InfoJson(folder / "junk.bhd", 1);
    EXPECT_FALSE(junk["readable"].asBool());
    EXPECT_EQ(junk["problems"][0]["text"].asString(), "not an ISO media file (no 'ftyp isom' box at its start)");

    // One damaged file among sound ones decides the status; every file gets its line.
    const CliRun both = Bhdinfo("--json " + ShellQuote(sound.string()) + " " + ShellQuote((folder / "missing.bhd").string()));
    // There is no redirection here, so the "cannot open" text must be on standard output, within
    // the missing file's own JSON line.
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(std::count(both.output.begin(), both.output.end(), '\n'), 2) << both.output;
    EXPECT_NE(both.output.find("cannot open"), std::string::npos) << both.output;

    struct Case {
        const char* arguments;
        int status;
        const char* output;
    };
    // Usage errors exit with 2, apart from the 1 that a bad input file gives; --help and --version
    // exit with 0.
    const Case cases[] = {
        {"", 2, "no input file given"},
        {"--frobnicate x.bhd", 2, "unknown option --frobnicate"},
        {"--help", 0, "Usage: bhdinfo"},
        {"--version", 0, "bhdinfo (Quillon) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Standard error is merged into the output so that one search finds the text on whichever
        // stream it was printed. With empty arguments the shell sees just the redirection, and the
        // tool runs without operands.
        const CliRun run = Bhdinfo(std::string(c.arguments) + " 2>&1");
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace quillon

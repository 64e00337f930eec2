/*
 * Writes recordings to disk and runs the reader's steps on them, comparing results, error texts
 * and the fields filled in. Parse is the common path: header, tracks and index are read into one
 * BhdStreamInfo, each step relying on what the previous one stored there. Valid files are checked
 * field by field, and damaged ones come from a table that names the step expected to fail. The
 * remaining tests cover unusual layouts that must be accepted and box sizes that must end a scan.
 */
#include "convert/bhd_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/file_io.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/elementary_streams.h"

namespace quillon {
namespace {

using testing::Bytes;
using testing::FindCode;
using testing::MakeSmallRecording;
using testing::PutBe32At;
using testing::PutLe32At;

struct ParseResult {
    // A step that never ran leaves its result at 0, and the failure table lists 0 for it too.
    std::int32_t header = 0, tracks = 0, index = 0;  // results of the steps that ran
    std::u16string errorText;
    BhdStreamInfo info;
};

// Runs the steps in the order the worker does, each only after the previous one succeeded.
ParseResult Parse(const Bytes& file) {
    const auto path = testing::MakeTempFolder("reader") / "input.bhd";
    fixtures::WriteFileBytes(path, file);
    FilePtr input = OpenFileForRead(path);
    ParseResult result;
    // `info` only borrows the file; `input` keeps it open while the steps run.
    result.info.file = input.get();
    result.header = ReadFileHeader(result.info);
    if (result.header == BHD_OK) result.tracks = ReadTracks(result.info);
    if (result.header == BHD_OK && result.tracks == BHD_OK) result.index = ReadIndex(result.info);
    // errorText is null when no step set a text, and a string must not be assigned from a null
    // pointer.
    if (result.info.errorText) result.errorText = result.info.errorText;
    // `input` goes out of scope on return, so the result must not carry its pointer out.
    result.info.file = nullptr;
    return result;
}

Bytes Prefix(const Bytes& file, std::size_t size) { return Bytes(file.begin(), file.begin() + std::ptrdiff_t(size)); }

TEST(BhdReader, ReadsEveryFieldOfAValidRecording) {
    const Bytes file = MakeSmallRecording(3);
    const ParseResult r = Parse(file);
    ASSERT_EQ(r.header, BHD_OK);
    ASSERT_EQ(r.tracks, BHD_OK);
    ASSERT_EQ(r.index, BHD_OK);
    // A box starts with its 4-byte size, so its offset is 4 less than that of its code.
    EXPECT_EQ(r.info.bfhdOffset, FindCode(file, "bfhd") - 4);
    EXPECT_EQ(r.info.bfdtOffset, FindCode(file, "bfdt") - 4);
    EXPECT_EQ(r.info.trackCount, 2u);
    EXPECT_EQ(r.info.indexCount, 3u);
    EXPECT_EQ(r.info.trackBits, 2u);
    const BhdTrackInfo& video = r.info.tracks[0];
    EXPECT_EQ(video.kind, BHD_TRACK_VIDEO);
    EXPECT_EQ(std::string(video.handlerType, 4), "vide");
    EXPECT_EQ(video.timescale, 90000u);
    EXPECT_EQ(video.sampleDuration, 3600u);
    EXPECT_EQ(video.width, 160);
    EXPECT_EQ(video.height, 120);
    // The sum is 25: 6 fixed bytes of the AVC record, a 2-byte SPS length, the 10-byte SPS, a PPS
    // count, a 2-byte PPS length and the 4-byte PPS.
    EXPECT_EQ(video.configLength, 6u + 2 + 10 + 1 + 2 + 4);
    // The SPS length is big-endian in bytes 6 and 7, so its low byte is at 7.
    EXPECT_EQ(video.config[7], 10);  // SPS length
    const BhdTrackInfo& audio = r.info.tracks[1];
    EXPECT_EQ(audio.kind, BHD_TRACK_AUDIO);
    EXPECT_EQ(audio.sampleRate, 44100u);
    EXPECT_EQ(audio.sampleDuration, 1024u);
    ASSERT_EQ(audio.configLength, 2u);
    EXPECT_EQ(audio.config[0], 0x12);
    EXPECT_EQ(audio.config[1], 0x08);
    // The slot after the last track has to stay unused.
    EXPECT_EQ(r.info.tracks[2].kind, BHD_TRACK_NONE);
    ASSERT_EQ(r.info.index.size(), 3u);
    // Right after the 24-byte block header come the bytes 09 00, 9 being the length of the video
    // sample. An index offset that is off by even one byte would miss them.
    for (const BhdIndexEntry& entry : r.info.index) EXPECT_EQ(std::memcmp(file.data() + entry.blockOffset + 24, "\x09\x00", 2), 0);
    EXPECT_GT(r.info.index[1].blockOffset, r.info.index[0].blockOffset);
}

TEST(BhdReader, NoOpenFileIsResultMinusOneWithoutText) {
    BhdStreamInfo info;
    EXPECT_EQ(ReadFileHeader(info), BHD_NO_FILE);
    EXPECT_EQ(info.errorText, nullptr);
}

// `file` is a function, so a case's bytes are built when its test runs and not while the table is
// set up.
struct FailureCase {
    const char* name;
    std::function<Bytes()> file;
    std::int32_t header, tracks, index;
    std::u16string text;
};

// Copies just the four letters of `type`, without the terminating NUL. No byte is added or
// removed, so the offsets stored in the file still fit.
Bytes WithSecondBoxOfType(const char* type) {
    Bytes file = MakeSmallRecording(1);
    // Renaming the second top-level box leaves one of the two required ones missing.
    std::copy(type, type + 4, file.begin() + std::ptrdiff_t(FindCode(file, "bfdt")));
    return file;
}

// Most cases change a single value of a valid recording, often just past a limit: 11 bytes where
// 12 are needed, 9 track bits where 8 are allowed, a description of 2049 bytes where 2048 is the
// maximum. Box sizes are big-endian and start 4 bytes before the code; the patched fields inside
// "spix" and "bfhd" are little-endian.
const FailureCase FAILURE_CASES[] = {
    {"ShorterThan12Bytes", [] { return Prefix(MakeSmallRecording(1), 11); }, BHD_NOT_ISOM, 0, 0, u"不是正确的isom文件"},
    {"NotFtypIsom", [] { Bytes f = MakeSmallRecording(1); f[8] = 'm'; return f; }, BHD_NOT_ISOM, 0, 0, u"不是正确的isom文件"},
    {"EndsBeforeByte24", [] { return Prefix(MakeSmallRecording(1), 20); }, BHD_NOT_ISOMBFHD, 0, 0, u"不是正确的isombfhd文件"},
    {"SecondBrandNotBfhd", [] { Bytes f = MakeSmallRecording(1); f[20] = 'x'; return f; }, BHD_NOT_ISOMBFHD, 0, 0, u"不是正确的isombfhd文件"},
    {"NoBfdt", [] { return WithSecondBoxOfType("free"); }, BHD_NO_BFHD_BFDT, 0, 0, u"没有找到 bfhd 和或 bfdt box"},
    {"NoBfhd", [] { Bytes f = MakeSmallRecording(1); f[FindCode(f, "bfhd")] = 'x'; return f; }, BHD_NO_BFHD_BFDT, 0, 0, u"没有找到 bfhd 和或 bfdt box"},
    {"NoSpix", [] { Bytes f = MakeSmallRecording(1); f[FindCode(f, "spix")] = 'x'; return f; }, BHD_OK, BHD_OK, BHD_NO_SPIX, u"没有找到spix box"},
    {"NinthBftkBox", [] {
         std::vector<fixtures::TrackSpec> tracks(9, fixtures::TrackSpec{"meta", 1, 1, 0, 0, 0, 0, {}});
         fixtures::BhdLayout layout;
         // The stated count stays within the limit, so it is the ninth box that fails. The next
         // case is the reverse: a count of 9 with only two boxes.
         layout.trackCount = 2;
         return fixtures::WriteBhd(tracks, {}, layout);
     }, BHD_OK, BHD_TOO_MANY_TRACKS, 0, u"轨道数超过 8 个"},
    {"TrackCountAboveEight", [] { fixtures::BhdLayout l; l.trackCount = 9; return MakeSmallRecording(1, l); }, BHD_OK, BHD_TOO_MANY_TRACKS, 0, u"轨道数超过 8 个"},
    {"DescriptionSmallerThanItsFields", [] { Bytes f = MakeSmallRecording(1); PutBe32At(f, FindCode(f, "stsd") - 4, 100); return f; }, BHD_OK, BHD_BAD_DESCRIPTION, 0, u"bftk box 的样本描述不完整或大小错误"},
    {"DescriptionLargerThan2048", [] { Bytes f = MakeSmallRecording(1); PutBe32At(f, FindCode(f, "stsd") - 4, 2049); return f; }, BHD_OK, BHD_BAD_DESCRIPTION, 0, u"bftk box 的样本描述不完整或大小错误"},
    {"VideoConfigPastItsBox", [] { Bytes f = MakeSmallRecording(1); PutBe32At(f, FindCode(f, "avcC") - 4, 200); return f; }, BHD_OK, BHD_BAD_CONFIG, 0, u"编解码配置超出样本描述"},
    {"VideoConfigLongerThanItsTable", [] {
         // A 2048-byte description whose configuration (1938 bytes) lies inside it but exceeds 1024.
         fixtures::TrackSpec video{"vide", 90000, 3600, 16, 16, 0, 0, Bytes(2048 - 110, 0x11)};
         return fixtures::WriteBhd({video}, {}, {});
     }, BHD_OK, BHD_BAD_CONFIG, 0, u"编解码配置超出样本描述"},
    {"VideoConfigSizeBelowHeader", [] { Bytes f = MakeSmallRecording(1); PutBe32At(f, FindCode(f, "avcC") - 4, 3); return f; }, BHD_OK, BHD_BAD_CONFIG, 0, u"编解码配置超出样本描述"},
    {"AudioConfigPastItsBox", [] { Bytes f = MakeSmallRecording(1); f[FindCode(f, "mp4a") - 20 + 85] = 3; return f; }, BHD_OK, BHD_BAD_CONFIG, 0, u"编解码配置超出样本描述"},
    {"TrackBitsAboveEight", [] { fixtures::BhdLayout l; l.trackBits = 2; Bytes f = MakeSmallRecording(1, l); PutLe32At(f, FindCode(f, "spix") + 8, 9); return f; }, BHD_OK, BHD_OK, BHD_BAD_TRACK_BITS, u"spix 轨道位数超过 8"},
    {"IndexPastTheEndOfTheFile", [] { Bytes f = MakeSmallRecording(1); PutLe32At(f, FindCode(f, "bfhd") + 16, 100000000); return f; }, BHD_OK, BHD_OK, BHD_BAD_INDEX, u"spix 索引不完整"},
};

class BhdReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BhdReaderFailure, GivesTheResultAndTextOfTheFailingStep) {
    const FailureCase& c = GetParam();
    const ParseResult r = Parse(c.file());
    EXPECT_EQ(r.header, c.header);
    EXPECT_EQ(r.tracks, c.tracks);
    EXPECT_EQ(r.index, c.index);
    EXPECT_EQ(r.errorText, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, BhdReaderFailure, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BhdReader, AcceptedLayouts) {
    struct Case {
        const char* name;
        Bytes file;
    };
    fixtures::BhdLayout unknownBoxes;
    unknownBoxes.unknownBoxes = true;
    fixtures::BhdLayout spixFirst;
    spixFirst.spixBeforeTracks = true;
    Bytes lastIsBfhd = MakeSmallRecording(2);
    {
        // The copy below takes everything between the two boxes, which is exactly one "bfhd"
        // because "bfdt" follows it directly.
        const std::size_t bfhd = FindCode(lastIsBfhd, "bfhd") - 4;
        const std::size_t bfdt = FindCode(lastIsBfhd, "bfdt") - 4;
        // Copied out first, since a vector must not be given a range of itself to insert.
        Bytes header(lastIsBfhd.begin() + std::ptrdiff_t(bfhd), lastIsBfhd.begin() + std::ptrdiff_t(bfdt));
        lastIsBfhd.insert(lastIsBfhd.end(), header.begin(), header.end());  // a second, final "bfhd"
    }
    const Case cases[] = {
        {"unknown top-level and child boxes", MakeSmallRecording(2, unknownBoxes)},
        {"spix before the bftk boxes", MakeSmallRecording(2, spixFirst)},
        {"a second bfhd as the last box", lastIsBfhd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r = Parse(c.file);
        ASSERT_EQ(r.header, BHD_OK);
        ASSERT_EQ(r.tracks, BHD_OK);
        ASSERT_EQ(r.index, BHD_OK);
        EXPECT_EQ(r.info.tracks[0].kind, BHD_TRACK_VIDEO);
        EXPECT_EQ(r.info.tracks[1].kind, BHD_TRACK_AUDIO);
        EXPECT_EQ(r.info.indexCount, 2u);
    }
    // The later of two "bfhd" boxes is the one used.
    EXPECT_EQ(Parse(lastIsBfhd).info.bfhdOffset, FindCode(lastIsBfhd, "bfhd", FindCode(lastIsBfhd, "bfhd") + 4) - 4);
}

TEST(BhdReader, HandlerTypesDecideTheKind) {
    struct Case {
        const char* handler;
        BhdTrackKind kind;
    };
    // The comparison is case-sensitive: "VIDE" is no video track.
    for (const Case c : {Case{"soun", BHD_TRACK_AUDIO}, Case{"snde", BHD_TRACK_AUDIO}, Case{"vide", BHD_TRACK_VIDEO},
                         Case{"VIDE", BHD_TRACK_NONE}, Case{"text", BHD_TRACK_NONE}}) {
        SCOPED_TRACE(c.handler);
        const Bytes sps{0x67, 0x42, 0xC0, 0x1E};
        const fixtures::TrackSpec track{c.handler, 90000, 3600, 16, 16, 8000, 1,
                                        std::string(c.handler) == "vide" ? fixtures::MakeAvcRecord(sps, {0x68}) : Bytes{0x15, 0x88}};
        const ParseResult r = Parse(fixtures::WriteBhd({track}, {}, {}));
        // An unknown handler is no error; the track is read and its kind is BHD_TRACK_NONE.
        ASSERT_EQ(r.tracks, BHD_OK);
        EXPECT_EQ(r.info.tracks[0].kind, c.kind);
    }
}

TEST(BhdReader, EmptyAudioConfigAndZeroedHeaderWords) {
    // An audio track without configuration bytes is accepted and reports a length of 0.
    const fixtures::TrackSpec audio{"soun", 1000, 1024, 0, 0, 48000, 2, {}};
    ParseResult r = Parse(fixtures::WriteBhd({audio}, {}, {}));
    ASSERT_EQ(r.index, BHD_OK);
    EXPECT_EQ(r.info.tracks[0].configLength, 0u);

    // A "bfhd" cut short by the end of the file: its missing words read as zero.
    Bytes cut = MakeSmallRecording(1);
    const std::size_t bfhd = FindCode(cut, "bfhd") - 4;
    // Keeps the 8-byte box header and 10 bytes of content. The full file has an index count of 1,
    // so the 0 expected below shows that the missing word was not taken from elsewhere.
    cut = Prefix(cut, bfhd + 18);
    // cut[3] is the low byte of the "ftyp" size, so the insertion point is right behind that box.
    // The new box is a bare header of 8 bytes; without it ReadFileHeader would return
    // BHD_NO_BFHD_BFDT.
    cut.insert(cut.begin() + cut[3], {0, 0, 0, 8, 'b', 'f', 'd', 't'});  // keep a "bfdt" before it
    r = Parse(cut);
    ASSERT_EQ(r.header, BHD_OK);
    EXPECT_EQ(r.info.indexCount, 0u);
}

// A box is at least as long as its 8-byte header. A smaller size would put the next read inside
// the same box, and a size of 0 would repeat it forever.
TEST(BhdReader, ScansEndOnSizesThatWouldNotMoveThemForward) {
    struct Case {
        const char* name;
        std::uint32_t size;
        BhdTrackKind firstKind;  // a box whose size reaches past "bfhd" is still read, then the scan ends
    };
    // In 32 bits, adding 0xFFFFFFF8 to an offset is the same as subtracting 8, so a wrapped sum
    // would send the scan backwards. For the sizes below 8 the box is not read at all, hence
    // BHD_TRACK_NONE.
    for (const Case c : {Case{"zero", 0, BHD_TRACK_NONE}, Case{"one", 1, BHD_TRACK_NONE}, Case{"seven", 7, BHD_TRACK_NONE},
                         Case{"wrapping", 0xFFFFFFF8u, BHD_TRACK_VIDEO}}) {
        SCOPED_TRACE(c.name);
        Bytes file = MakeSmallRecording(1);
        PutBe32At(file, FindCode(file, "bftk") - 4, c.size);  // first child of "bfhd"
        // The scan stops at that box, so neither the tracks nor the index after it are found.
        const ParseResult r = Parse(file);
        EXPECT_EQ(r.header, BHD_OK);
        // Finding no further track is not a failure of ReadTracks; the early end shows up only
        // when ReadIndex looks for "spix".
        EXPECT_EQ(r.tracks, BHD_OK);
        EXPECT_EQ(r.index, BHD_NO_SPIX);
        EXPECT_EQ(r.info.tracks[0].kind, c.firstKind);
    }
}

}  // namespace
}  // namespace quillon

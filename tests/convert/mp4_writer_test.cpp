// Writes MP4 files with the writer alone, from a source file of known bytes,
// and reads them back with ffmpeg and GStreamer.
#include "convert/mp4/mp4_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <sstream>

#include "convert/mp4/sample_description_boxes.h"
#include "convert/sample_queue.h"
#include "platform/file_ranges.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/gst_probe.h"
#include "tests/fixtures/media_probe.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using mp4::InputRange;

constexpr std::uint32_t FRAME = 3600;  // 25 frames per second at 90000

struct PacketPlace {
    int stream;
    std::int64_t pos;
    std::int64_t size;
};

// Where ffprobe finds each packet in the file, without reading the packets of other streams.
std::vector<PacketPlace> PacketPlaces(const fs::path& mp4, const char* streams) {
    // RunCommand reports the exit status separately, so a failing ffprobe fails the test instead
    // of passing for a file without packets.
    int status = 0;
    const std::string output = fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v error -select_streams " + streams +
                                                        " -show_entries packet=stream_index,pos,size -of csv=p=0 " +
                                                        fixtures::ShellQuote(mp4.string()) + " 2>/dev/null",
                                                    &status);
    EXPECT_EQ(status, 0);
    std::vector<PacketPlace> places;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        PacketPlace place{};
        // ffprobe prints fields in its own order, size before pos, whatever order the request
        // names them in. Lines that do not give three numbers are skipped.
        if (std::sscanf(line.c_str(), "%d,%ld,%ld", &place.stream, &place.size, &place.pos) == 3) places.push_back(place);
    }
    return places;
}

// The boxes ffprobe walks, as "type/parent" lines.
std::string BoxTrace(const fs::path& mp4) {
    // The trace goes to stderr, hence the redirect into grep. With -o each match gets its own
    // line, even if several share one line of the trace.
    return fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v trace " + fixtures::ShellQuote(mp4.string()) +
                                " 2>&1 | grep -o \"type:'....' parent:'....'\"");
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class Mp4WriterTest : public ::testing::Test {
protected:
    // A source file of `size` bytes in a pattern that differs at every offset of a sample.
    void MakeSource(std::size_t size) {
        folder_ = testing::MakeTempFolder("writer");
        source_.resize(size);
        // The second term keeps the pattern from repeating every 256 bytes: offset 0 holds 0 and
        // offset 256 holds 7, so a copy taken 256 bytes off is noticed.
        for (std::size_t i = 0; i < size; ++i) source_[i] = std::uint8_t(i * 131 + (i >> 8) * 7);
    }

    // Makes the `size` source bytes at `at` one length-prefixed NAL unit (a slice), as samples of video hold.
    void PutNalUnit(std::size_t at, std::size_t size, bool idr) {
        // The length is big-endian and leaves out its own four bytes: a size of 500 stores 496, as
        // 00 00 01 F0. The size given must therefore be at least 5, to leave room for the NAL
        // header.
        for (int i = 0; i < 4; ++i) source_[at + std::size_t(i)] = std::uint8_t((size - 4) >> (24 - 8 * i));
        source_[at + 4] = idr ? 0x65 : 0x41;
    }
    void SaveSource() { fixtures::WriteFileBytes(folder_ / "source", source_); }

    void OpenFiles(mp4::WriterSettings settings = {}) {
        input_ = FileDescriptor(::open((folder_ / "source").c_str(), O_RDONLY));
        output_ = CreateNewFile(Output());
        ASSERT_TRUE(input_ && output_);
        writer_.emplace(output_.Get(), input_.Get(), settings);
    }

    std::size_t AddVideo() {
        const Bytes sps{0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84}, pps{0x68, 0xCE, 0x3C, 0x80};
        // The record repeats SPS bytes 1 to 3 after its version byte. Both parameter sets are
        // shorter than 256 bytes, so the high byte of each length is a plain 0.
        Bytes avcC{1, 0x42, 0xC0, 0x1E, 0xFF, 0xE1, 0, std::uint8_t(sps.size())};
        avcC.insert(avcC.end(), sps.begin(), sps.end());
        avcC.insert(avcC.end(), {1, 0, std::uint8_t(pps.size())});
        avcC.insert(avcC.end(), pps.begin(), pps.end());
        return writer_->AddVideoTrack(1, avcC, 160, 120);
    }
    std::size_t AddAudio() { return writer_->AddAudioTrack(2, {0x12, 0x08}, 44100); }

    void Finish() {
        std::string error;
        ASSERT_TRUE(writer_->Finish(error)) << error;
        // Closed here so that an error on closing fails the test before other programs read the
        // file.
        ASSERT_TRUE(output_.Close());
    }

    // Joins the ranges in the order given. Offsets index source_, so this fits only tests whose
    // source_ mirrors the source file from its first byte.
    Bytes BytesOf(std::initializer_list<InputRange> ranges) const {
        Bytes bytes;
        for (const InputRange& r : ranges) bytes.insert(bytes.end(), source_.begin() + long(r.offset), source_.begin() + long(r.offset + r.size));
        return bytes;
    }

    fs::path Output() const { return folder_ / "out.mp4"; }

    fs::path folder_;
    Bytes source_;
    FileDescriptor input_, output_;
    // Optional because the writer can be made only once OpenFiles has both descriptors. Declared
    // after them, it is also destroyed before them.
    std::optional<mp4::Mp4Writer> writer_;
    std::string error_;
};

// The expected times follow from shownAt[i] = i + offsets[i] - presentationStart. With offsets 1,
// 3, 0, 0 and a start of 1, the samples show at 0, 3, 1 and 2.
struct TimingCase {
    const char* name;
    std::vector<std::int32_t> offsets;  // in frames
    std::uint32_t presentationStart;    // in frames
    std::vector<std::int64_t> shownAt;  // in frames, after the edit
    bool hasCtts;
    // True for negative offsets as well, even though their presentation start is 0.
    bool hasEdit;
    bool offsetsAfterTheSamples;  // known only at the end, as from picture order counts
};

const TimingCase TIMING_CASES[] = {
    {"InDecodingOrder", {0, 0, 0, 0}, 0, {0, 1, 2, 3}, false, false, false},
    {"ReorderedAfterADelay", {1, 3, 0, 0}, 1, {0, 3, 1, 2}, true, true, false},
    {"ReorderedWithNegativeOffsets", {0, 2, -1, -1}, 0, {0, 3, 1, 2}, true, true, false},
    {"OffsetsGivenAfterTheSamples", {1, 3, 0, 0}, 1, {0, 3, 1, 2}, true, true, true},
    {"NegativeOffsetsGivenAfterTheSamples", {0, 2, -1, -1}, 0, {0, 3, 1, 2}, true, true, true},
};

class Mp4WriterTiming : public Mp4WriterTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Mp4WriterTiming, CompositionOffsetsAndEditListGiveThePresentationTimes) {
    const TimingCase& c = GetParam();
    MakeSource(4000);
    // Samples of 500, 600, 700 and 800 bytes start 900 apart. The unused bytes between them would
    // change a checksum if the writer copied past a range; the last sample ends at 3500, inside
    // the source.
    for (std::size_t i = 0; i < c.offsets.size(); ++i) PutNalUnit(i * 900, 500 + i * 100, i == 0);
    SaveSource();
    OpenFiles();
    const std::size_t video = AddVideo();
    writer_->SetPresentationStart(video, c.presentationStart * FRAME);
    ASSERT_TRUE(writer_->Start(error_));
    std::vector<Bytes> samples;
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
        const InputRange range{i * 900, 500 + i * 100};
        samples.push_back(BytesOf({range}));
        // In the late cases every sample goes in with offset 0, so the right times can come only
        // from SetCompositionOffsets below.
        const std::int32_t offset = c.offsetsAfterTheSamples ? 0 : c.offsets[i] * std::int32_t(FRAME);
        ASSERT_TRUE(writer_->AddSample(video, std::span(&range, 1), {FRAME, offset, i == 0}, error_));
    }
    if (c.offsetsAfterTheSamples) {
        std::vector<std::int32_t> offsets;
        for (std::int32_t frames : c.offsets) offsets.push_back(frames * std::int32_t(FRAME));
        // A list one entry short of the samples must be refused, and the refusal must not keep the
        // full list from being accepted next.
        EXPECT_FALSE(writer_->SetCompositionOffsets(video, std::span(offsets).first(offsets.size() - 1)));
        ASSERT_TRUE(writer_->SetCompositionOffsets(video, offsets));
    }
    Finish();

    const std::string boxes = BoxTrace(Output());
    EXPECT_EQ(Occurrences(boxes, "type:'ctts'"), c.hasCtts ? 1u : 0u);
    EXPECT_EQ(Occurrences(boxes, "type:'elst'"), c.hasEdit ? 1u : 0u);

    // Presented up to the end of the last picture shown, whatever the order.
    const std::string duration = fixtures::RunCommand(std::string(QUILLON_FFPROBE) +
                                                      " -v error -show_entries stream=duration -of csv=p=0 " +
                                                      fixtures::ShellQuote(Output().string()) + " 2>/dev/null");
    EXPECT_EQ(duration, "0.160000\n");

    const fixtures::MediaProbe probe = fixtures::ProbeMedia(Output());
    ASSERT_EQ(probe.packets.size(), samples.size());
    const auto demuxed = fixtures::DemuxWithGStreamer(Output(), "video_0");
    ASSERT_EQ(demuxed.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        // ffprobe applies the edit list, so its times start at 0 even where the first sample has
        // an offset of one frame.
        EXPECT_EQ(probe.packets[i].pts, c.shownAt[i] * FRAME);
        EXPECT_EQ(probe.packets[i].adler32, fixtures::Adler32(samples[i]));
        EXPECT_EQ(probe.packets[i].key, i == 0);
        EXPECT_TRUE(demuxed[i].bytes == samples[i]);
        // GStreamer keeps media times and moves the segment instead: compare distances.
        EXPECT_EQ(demuxed[i].ptsNs - demuxed[0].ptsNs, (c.shownAt[i] - c.shownAt[0]) * 40'000'000);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Mp4WriterTiming, ::testing::ValuesIn(TIMING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mp4WriterTest, SamplesKeepTheOrderOfTheirFirstBytesAndAreCopiedWhole) {
    MakeSource(2000);
    // The picture takes bytes 0-99, 150-399 and 400-429; the audio frames take 100-149 and
    // 430-499.
    PutNalUnit(0, 100, true);
    PutNalUnit(150, 250, true);
    PutNalUnit(400, 30, true);
    SaveSource();
    OpenFiles();
    const std::size_t video = AddVideo(), audio = AddAudio();
    ASSERT_TRUE(writer_->Start(error_));
    // An access unit whose NAL units have an audio frame between them, as a recorder may store them.
    SampleQueue queue(*writer_);
    // Opening the picture before the audio is added claims its place in the file, although its
    // last bytes are appended after that audio frame.
    const SampleQueue::Ticket picture = queue.Open(video);
    queue.Append(picture, {0, 100});
    ASSERT_TRUE(queue.Add(audio, {100, 50}, {1024, 0, true}, error_));
    queue.Append(picture, {150, 250});
    queue.Append(picture, {400, 30});
    ASSERT_TRUE(queue.Close(picture, {FRAME, 0, true}, error_));
    ASSERT_TRUE(queue.Add(audio, {430, 70}, {1024, 0, true}, error_));
    Finish();

    const fixtures::MediaProbe probe = fixtures::ProbeMedia(Output());
    const auto videoPackets = probe.PacketsOf(probe.StreamOf("video"));
    const auto audioPackets = probe.PacketsOf(probe.StreamOf("audio"));
    ASSERT_EQ(videoPackets.size(), 1u);
    ASSERT_EQ(audioPackets.size(), 2u);
    // The pieces at 150 and 400 touch, so 250 + 30 bytes are compared as one range of 280.
    EXPECT_EQ(videoPackets[0].adler32, fixtures::Adler32(BytesOf({{0, 100}, {150, 280}})));
    EXPECT_EQ(audioPackets[0].adler32, fixtures::Adler32(BytesOf({{100, 50}})));
    EXPECT_EQ(audioPackets[1].adler32, fixtures::Adler32(BytesOf({{430, 70}})));
    // The picture comes first in the file: it began first.
    const auto places = PacketPlaces(Output(), "v");
    const auto audioPlaces = PacketPlaces(Output(), "a");
    ASSERT_EQ(places.size(), 1u);
    ASSERT_EQ(audioPlaces.size(), 2u);
    EXPECT_LT(places[0].pos, audioPlaces[0].pos);
    // The second audio frame follows the 50 bytes of the first directly, with no gap or padding.
    EXPECT_EQ(audioPlaces[0].pos + 50, audioPlaces[1].pos);
}

TEST(PageAlignmentGap, PutsLargeRangesAtTheirSourcesOffsetInThePage) {
    struct Case {
        std::uint64_t position;
        InputRange next;
        std::uint64_t gap;
    };
    const Case cases[] = {
        {48, {4096, 1 << 20}, 4048},
        {48, {4096 + 48, 1 << 20}, 0},                 // already at the same offset
        {5 * 4096 + 100, {10, 1 << 20}, 4006},         // the source offset lies lower in its page
        {48, {4096, 4048 * 64}, 4048},                 // the gap is a 64th of the range
        {48, {4096, 4048 * 64 - 1}, 0},                // more would spread the file
        {(5ull << 30) + 4000, {(1ull << 32) + 5, 1 << 30}, 101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mp4::PageAlignmentGap(c.position, c.next), c.gap) << c.position << " " << c.next.offset;
}

class Mp4WriterPastFourGiB : public Mp4WriterTest, public ::testing::WithParamInterface<mp4::Layout> {};

TEST_P(Mp4WriterPastFourGiB, DataPastFourGiBGetsTheWideMediaHeaderAndWideChunkOffsets) {
    // A sparse source: 4 GiB of hole, then bytes. Holes stay holes in the output, so this is quick.
    folder_ = testing::MakeTempFolder("writer");
    constexpr std::uint64_t HOLE = 4ull << 30;
    source_.assign(4096, 0);
    for (std::size_t i = 0; i < source_.size(); ++i) source_[i] = std::uint8_t(i * 13 + 1);
    PutNalUnit(100, 1000, true);
    {
        FileDescriptor file = CreateNewFile(folder_ / "source");
        ASSERT_TRUE(file);
        ASSERT_TRUE(WriteAt(file.Get(), HOLE, source_.data(), source_.size()));
    }
    OpenFiles({GetParam()});
    const std::size_t audio = AddAudio(), video = AddVideo();
    ASSERT_TRUE(writer_->Start(error_));
    constexpr std::uint64_t PIECE = 64ull << 20;
    for (std::uint64_t at = 0; at < HOLE; at += PIECE) {
        const InputRange range{at, PIECE};
        ASSERT_TRUE(writer_->AddSample(audio, std::span(&range, 1), {1024, 0, true}, error_)) << error_;
    }
    const InputRange picture{HOLE + 100, 1000};
    ASSERT_TRUE(writer_->AddSample(video, std::span(&picture, 1), {FRAME, 0, true}, error_));
    Finish();
    EXPECT_GT(fs::file_size(Output()), HOLE);

    const std::string boxes = BoxTrace(Output());
    EXPECT_EQ(Occurrences(boxes, "type:'stco'"), 1u) << "audio starts near the front";
    EXPECT_EQ(Occurrences(boxes, "type:'co64'"), 1u) << "video starts past 4 GiB";

    std::uint64_t mediaData = 0;
    const std::string order = fixtures::TopLevelBoxes(Output(), &mediaData);
    // Movie last: the header room holds the 64-bit mdat header. Movie first: a free box pads the data to a page.
    EXPECT_EQ(order, GetParam() == mp4::Layout::MOVIE_FIRST ? "ftyp moov free mdat" : "ftyp mdat moov");
    if (GetParam() == mp4::Layout::MOVIE_LAST) {
        EXPECT_EQ(mediaData, 32u + 16u);
    } else {
        EXPECT_EQ(mediaData % 4096, 0u);
    }
    // The audio, from the source's first byte, starts at a page, as in the source; the picture follows it.
    const auto audioPlaces = PacketPlaces(Output(), "a");
    ASSERT_FALSE(audioPlaces.empty());
    EXPECT_EQ(audioPlaces[0].pos % 4096, 0);
    EXPECT_LT(std::uint64_t(audioPlaces[0].pos), mediaData + 4096);
    const auto places = PacketPlaces(Output(), "v");
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].pos, audioPlaces[0].pos + std::int64_t(HOLE));
    EXPECT_EQ(places[0].size, 1000);
    // Only the video is read back: the audio is 4 GiB of zeros.
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(Output(), "0:v");
    ASSERT_EQ(probe.packets.size(), 1u);
    EXPECT_EQ(probe.packets[0].adler32, fixtures::Adler32(Bytes(source_.begin() + 100, source_.begin() + 1100)));
    EXPECT_EQ(fixtures::RunCommand(std::string(QUILLON_FFPROBE) + " -v error -select_streams a -show_entries stream=nb_frames -of csv=p=0 " +
                                   fixtures::ShellQuote(Output().string())),
              std::to_string(HOLE / PIECE) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Layouts, Mp4WriterPastFourGiB, ::testing::Values(mp4::Layout::MOVIE_LAST, mp4::Layout::MOVIE_FIRST),
                         [](const auto& info) { return info.param == mp4::Layout::MOVIE_FIRST ? "MovieFirst" : "MovieLast"; });

// mp4a's channel count, from the AudioSpecificConfig's channel configuration.
TEST(AudioChannels, FollowTheChannelConfiguration) {
    struct Case {
        unsigned configuration;
        std::uint16_t channels;
    };
    // 0 leaves the layout to a program config element, 8-10 and 15 are reserved: stereo is assumed.
    const Case cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 8}, {8, 2}, {11, 7}, {12, 8},
                          {13, 24}, {14, 8}, {15, 2}};
    for (const Case& c : cases) {
        // AAC LC at 48 kHz (index 3).
        const std::uint16_t config = std::uint16_t(2 << 11 | 3 << 7 | c.configuration << 3);
        const Bytes asc{std::uint8_t(config >> 8), std::uint8_t(config)};
        EXPECT_EQ(mp4::ChannelsOfAudioConfig(asc), c.channels) << c.configuration;
    }
}

}  // namespace
}  // namespace quillon

#include "convert/mp4/mp4_writer.h"

#include "convert/mp4/movie_boxes.h"
#include "convert/mp4/sample_description_boxes.h"

namespace quillon::mp4 {
namespace {

// The largest sample a table can hold.
constexpr std::uint64_t MAX_SAMPLE_SIZE = UINT32_MAX;

}  // namespace

std::size_t Mp4Writer::AddVideoTrack(std::uint32_t id, std::vector<std::uint8_t> avcC, std::uint16_t width,
                                     std::uint16_t height) {
    Track& track = tracks_.emplace_back();
    track.kind = TrackKind::Video;
    track.id = id;
    track.timescale = MOVIE_TIMESCALE;
    track.decoderConfig = std::move(avcC);
    track.width = width;
    track.height = height;
    return tracks_.size() - 1;
}

std::size_t Mp4Writer::AddAudioTrack(std::uint32_t id, std::vector<std::uint8_t> audioSpecificConfig,
                                     std::uint32_t sampleRate) {
    Track& track = tracks_.emplace_back();
    track.kind = TrackKind::Audio;
    track.id = id;
    track.timescale = sampleRate;
    track.sampleRate = sampleRate;
    track.channels = ChannelsOfAudioConfig(audioSpecificConfig);
    track.decoderConfig = std::move(audioSpecificConfig);
    return tracks_.size() - 1;
}

void Mp4Writer::SetPixelAspectRatio(std::size_t track, std::uint32_t hSpacing, std::uint32_t vSpacing) {
    tracks_.at(track).pixelAspectH = hSpacing;
    tracks_.at(track).pixelAspectV = vSpacing;
}

void Mp4Writer::SetPresentationStart(std::size_t track, std::uint32_t mediaTime) {
    tracks_.at(track).presentationStart = mediaTime;
}

bool Mp4Writer::SetCompositionOffsets(std::size_t track, std::span<const std::int32_t> offsets) {
    return tracks_.at(track).samples.SetCompositionOffsets(offsets);
}

bool Mp4Writer::Start(std::string& error) {
    BoxBuffer head;
    WriteFileType(head, tracks_);
    mediaDataStart_ = head.Size();
    // Finish() knows whether the data passed 4 GiB and turns these 16 bytes into the header it needs.
    head.Open("free");
    head.Open("mdat");
    return sink_.Append(head.Bytes(), error);
}

bool Mp4Writer::AddSample(std::size_t track, std::span<const InputRange> ranges, const SampleTiming& timing,
                          std::string& error) {
    std::uint64_t size = 0;
    for (const InputRange& range : ranges) size += range.size;
    if (size > MAX_SAMPLE_SIZE) {
        error = "a sample is larger than 4 GiB";
        return false;
    }
    SampleTable& samples = tracks_.at(track).samples;
    if (track != lastTrack_) samples.StartChunk(sink_.Position());
    lastTrack_ = track;
    samples.Add(std::uint32_t(size), timing);
    for (const InputRange& range : ranges)
        if (!sink_.Copy(range, error)) return false;
    return true;
}

bool Mp4Writer::Finish(std::string& error) {
    if (!sink_.Flush(error)) return false;
    const std::uint64_t mediaDataEnd = sink_.Position();
    // Both forms fill the room that Start() left.
    BoxBuffer header;
    const std::uint64_t compactSize = mediaDataEnd - mediaDataStart_ - 8;
    if (compactSize <= UINT32_MAX) {
        header.Put32(8);
        header.PutCode("free");
        header.Put32(std::uint32_t(compactSize));
        header.PutCode("mdat");
    } else {
        header.Put32(1);  // the size follows in 64 bits
        header.PutCode("mdat");
        header.Put64(mediaDataEnd - mediaDataStart_);
    }
    if (!sink_.Overwrite(mediaDataStart_, header.Bytes(), error)) return false;

    BoxBuffer movie;
    WriteMovie(movie, tracks_);
    if (movie.Overflowed()) {
        error = "the recording has too many samples for one MP4 index";
        return false;
    }
    return sink_.Append(movie.Bytes(), error);
}

}  // namespace quillon::mp4

/*
 * Serialises one track as a trak box: its header, an edit list where one is needed, then the media
 * with its handler, data reference and sample table. Nesting follows the C++ blocks: a BoxScope
 * stays open to the end of its block, so what is written after it lies inside it. The track is
 * only read here, so its samples, chunk offsets and edit must be final before WriteTrack runs.
 */
#include "convert/mp4/track_boxes.h"

#include "convert/mp4/sample_description_boxes.h"

namespace quillon::mp4 {
namespace {

constexpr std::uint32_t TRACK_ENABLED_IN_MOVIE_AND_PREVIEW = 0x7;
constexpr std::uint32_t SELF_CONTAINED = 0x1;
// "und" as three 5-bit letters.
constexpr std::uint16_t LANGUAGE_UNDETERMINED = ('u' - 0x60) << 10 | ('n' - 0x60) << 5 | ('d' - 0x60);

// Version 1 of a box with times and a duration when the duration needs 64 bits.
void PutTimesAndDuration(BoxBuffer& out, bool wide, std::uint32_t idOrTimescale, bool idFirst, std::uint64_t duration) {
    // The zeros are the creation and modification times, left unset. `wide` must match the version
    // given to the box, because readers take the field widths from that version.
    if (wide) {
        out.Put64(0);
        out.Put64(0);
    } else {
        out.Put32(0);
        out.Put32(0);
    }
    out.Put32(idOrTimescale);
    if (idFirst) out.Put32(0);  // reserved, between tkhd's track id and duration
    if (wide)
        out.Put64(duration);
    else
        out.Put32(std::uint32_t(duration));
}

void WriteTrackHeader(BoxBuffer& out, const Track& track) {
    // In the movie's timescale, unlike the duration in mdhd, which is in the track's own.
    const std::uint64_t duration = track.PresentedDuration();
    const bool wide = duration > UINT32_MAX;
    BoxScope tkhd(out, "tkhd", wide ? 1 : 0, TRACK_ENABLED_IN_MOVIE_AND_PREVIEW);
    PutTimesAndDuration(out, wide, track.id, true, duration);
    out.PutZeros(8);
    out.Put16(0);  // layer
    out.Put16(0);  // alternate group
    // Volume in 8.8 fixed point: 1.0 for audio, 0 for video.
    out.Put16(track.kind == TrackKind::Audio ? 0x0100 : 0);
    out.Put16(0);
    WriteUnityMatrix(out);
    out.Put32(track.kind == TrackKind::Video ? track.DisplayWidth() : 0);
    out.Put32(track.kind == TrackKind::Video ? std::uint32_t(track.height) << 16 : 0);
}

// One edit: present the media from its start time to its end, at normal rate.
void WriteEditList(BoxBuffer& out, const Track& track) {
    const std::uint64_t segment = track.PresentedDuration(), mediaTime = track.EditMediaTime();
    // The limits differ because the media time is a signed field in elst and the segment duration
    // an unsigned one.
    const bool wide = segment > UINT32_MAX || mediaTime > INT32_MAX;
    BoxScope edts(out, "edts");
    BoxScope elst(out, "elst", wide ? 1 : 0, 0);
    out.Put32(1);
    if (wide) {
        out.Put64(segment);
        out.Put64(mediaTime);
    } else {
        out.Put32(std::uint32_t(segment));
        out.Put32(std::uint32_t(mediaTime));
    }
    out.Put16(1);
    out.Put16(0);
}

void WriteMediaHeader(BoxBuffer& out, const Track& track) {
    // The sum of all sample durations, including media that the edit list hides.
    const std::uint64_t duration = track.samples.MediaDuration();
    const bool wide = duration > UINT32_MAX;
    BoxScope mdhd(out, "mdhd", wide ? 1 : 0, 0);
    PutTimesAndDuration(out, wide, track.timescale, false, duration);
    out.Put16(LANGUAGE_UNDETERMINED);
    out.Put16(0);
}

void WriteHandler(BoxBuffer& out, const Track& track) {
    BoxScope hdlr(out, "hdlr", 0, 0);
    out.Put32(0);
    out.PutCode(track.kind == TrackKind::Video ? "vide" : "soun");
    out.PutZeros(12);
    out.PutText(track.kind == TrackKind::Video ? "VideoHandler" : "SoundHandler");
}

void WriteMediaHandlerHeader(BoxBuffer& out, const Track& track) {
    if (track.kind == TrackKind::Video) {
        BoxScope vmhd(out, "vmhd", 0, 1);
        out.PutZeros(8);  // copy mode, no opcolor
    } else {
        BoxScope smhd(out, "smhd", 0, 0);
        out.PutZeros(4);  // centred balance
    }
}

void WriteDataInformation(BoxBuffer& out) {
    BoxScope dinf(out, "dinf");
    BoxScope dref(out, "dref", 0, 0);
    out.Put32(1);
    // The flag says that the samples are in this same file, so no location follows. Sample entries
    // refer to this entry by the index 1.
    BoxScope url(out, "url ", 0, SELF_CONTAINED);
}

void WriteMediaInformation(BoxBuffer& out, const Track& track) {
    BoxScope minf(out, "minf");
    WriteMediaHandlerHeader(out, track);
    WriteDataInformation(out);
    BoxScope stbl(out, "stbl");
    WriteSampleDescription(out, track);
    track.samples.WriteBoxes(out);
}

}  // namespace

void WriteUnityMatrix(BoxBuffer& out) {
    // The first two columns are 16.16 fixed point and the last is 2.30, so 0x00010000 and
    // 0x40000000 both mean 1.
    for (std::uint32_t value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) out.Put32(value);
}

void WriteTrack(BoxBuffer& out, const Track& track) {
    BoxScope trak(out, "trak");
    WriteTrackHeader(out, track);
    // Needed even when presentation starts at 0 if an offset is negative: with a smallest offset
    // of -3000 the stored times are 3000 higher, and the edit starts at 3000 to undo that.
    if (track.HasEdit()) WriteEditList(out, track);
    BoxScope mdia(out, "mdia");
    WriteMediaHeader(out, track);
    WriteHandler(out, track);
    WriteMediaInformation(out, track);
}

}  // namespace quillon::mp4

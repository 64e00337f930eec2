/*
 * Builds the boxes that stand before and after the media data. The movie header takes its duration
 * and next track id from all tracks, so the tracks must be complete before WriteMovie() runs. Each
 * track is then written inside the still open moov, whose size is patched when its scope ends.
 */
#include "convert/mp4/movie_boxes.h"

#include <algorithm>

#include "convert/mp4/track_boxes.h"

namespace quillon::mp4 {
namespace {

constexpr std::uint8_t IOD_TAG = 0x10;
constexpr std::uint8_t AUDIO_PROFILE_AAC = 0x02;
constexpr std::uint8_t VISUAL_PROFILE_NONE_REQUIRED = 0x7F;
constexpr std::uint8_t PROFILE_UNSPECIFIED = 0xFF;

void WriteMovieHeader(BoxBuffer& out, std::span<const Track> tracks) {
    std::uint64_t duration = 0;
    std::uint32_t nextTrackId = 1;
    for (const Track& track : tracks) {
        duration = std::max(duration, track.PresentedDuration());
        // One past the largest id in use: ids 1 and 5 give 6, and no tracks give 1.
        nextTrackId = std::max(nextTrackId, track.id + 1);
    }
    // Version 1 widens the times and the duration to 64 bits. At 90000 units per second, 32 bits
    // last for about 13 hours.
    const bool wide = duration > UINT32_MAX;
    BoxScope mvhd(out, "mvhd", wide ? 1 : 0, 0);
    if (wide) {
        out.Put64(0);  // creation and modification times: unknown
        out.Put64(0);
        out.Put32(MOVIE_TIMESCALE);
        out.Put64(duration);
    } else {
        out.Put32(0);
        out.Put32(0);
        out.Put32(MOVIE_TIMESCALE);
        out.Put32(std::uint32_t(duration));
    }
    out.Put32(0x00010000);  // rate 1.0
    out.Put16(0x0100);      // volume 1.0
    out.PutZeros(10);
    WriteUnityMatrix(out);
    out.PutZeros(24);
    out.Put32(nextTrackId);
}

// The initial object descriptor: no URL, and the profiles that playing the file needs.
void WriteObjectDescriptor(BoxBuffer& out) {
    BoxScope iods(out, "iods", 0, 0);
    out.Put8(IOD_TAG);
    // The length in its four-byte form: three bytes that only carry the continuation bit, then 7
    // for the two bytes of id and flags and the five profile bytes.
    for (int i = 0; i < 3; ++i) out.Put8(0x80);
    out.Put8(7);
    out.Put16(0x004F);  // object descriptor id 1, no URL, no inline profiles, reserved bits set
    out.Put8(PROFILE_UNSPECIFIED);  // object descriptors
    out.Put8(PROFILE_UNSPECIFIED);  // scene description
    out.Put8(AUDIO_PROFILE_AAC);
    out.Put8(VISUAL_PROFILE_NONE_REQUIRED);
    out.Put8(PROFILE_UNSPECIFIED);  // graphics
}

}  // namespace

void WriteFileType(BoxBuffer& out) {
    BoxScope ftyp(out, "ftyp");
    out.PutCode("isom");
    out.Put32(0x200);
    for (const char* brand : {"isom", "iso2", "avc1", "mp41"}) out.PutCode(brand);
}

void WriteMovie(BoxBuffer& out, std::span<const Track> tracks) {
    BoxScope moov(out, "moov");
    WriteMovieHeader(out, tracks);
    WriteObjectDescriptor(out);
    for (const Track& track : tracks) WriteTrack(out, track);
}

}  // namespace quillon::mp4

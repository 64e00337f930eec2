#include "convert/mp4/movie_boxes.h"

#include <algorithm>

#include "convert/mp4/track_boxes.h"

namespace quillon::mp4 {
namespace {

constexpr std::uint8_t IOD_TAG = 0x10;
// ISO/IEC 14496-1 profile and level indications.
constexpr std::uint8_t PROFILE_UNSPECIFIED = 0xFE;   // something is needed, no profile named
constexpr std::uint8_t PROFILE_NONE_NEEDED = 0xFF;   // the file has nothing of that kind
constexpr std::uint8_t VISUAL_PROFILE_AVC = 0x7F;    // what MP4 writers give H.264 tracks

bool HasTrackOf(std::span<const Track> tracks, TrackKind kind) {
    return std::any_of(tracks.begin(), tracks.end(), [&](const Track& track) { return track.kind == kind; });
}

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
void WriteObjectDescriptor(BoxBuffer& out, std::span<const Track> tracks) {
    BoxScope iods(out, "iods", 0, 0);
    out.Put8(IOD_TAG);
    for (int i = 0; i < 3; ++i) out.Put8(0x80);
    out.Put8(7);
    out.Put16(0x004F);  // object descriptor id 1, no URL, no inline profiles, reserved bits set
    out.Put8(PROFILE_NONE_NEEDED);  // object descriptors
    out.Put8(PROFILE_NONE_NEEDED);  // scene description
    out.Put8(HasTrackOf(tracks, TrackKind::Audio) ? PROFILE_UNSPECIFIED : PROFILE_NONE_NEEDED);
    out.Put8(HasTrackOf(tracks, TrackKind::Video) ? VISUAL_PROFILE_AVC : PROFILE_NONE_NEEDED);
    out.Put8(PROFILE_NONE_NEEDED);  // graphics
}

}  // namespace

void WriteFileType(BoxBuffer& out, std::span<const Track> tracks) {
    BoxScope ftyp(out, "ftyp");
    out.PutCode("isom");
    out.Put32(0x200);
    out.PutCode("isom");
    out.PutCode("iso2");
    if (HasTrackOf(tracks, TrackKind::Video)) out.PutCode("avc1");
    out.PutCode("mp41");
}

void WriteMovie(BoxBuffer& out, std::span<const Track> tracks) {
    BoxScope moov(out, "moov");
    WriteMovieHeader(out, tracks);
    WriteObjectDescriptor(out, tracks);
    for (const Track& track : tracks) WriteTrack(out, track);
}

}  // namespace quillon::mp4

#pragma once
// The boxes around the media data: ftyp before it, moov after it.
#include <span>

#include "convert/mp4/box_buffer.h"
#include "convert/mp4/track.h"

namespace quillon::mp4 {

// Brands of an MP4 file of H.264 video and AAC audio; avc1 only when there is video.
void WriteFileType(BoxBuffer& out, std::span<const Track> tracks);

// moov: mvhd, iods, then one trak per track in the order given.
void WriteMovie(BoxBuffer& out, std::span<const Track> tracks);

}  // namespace quillon::mp4

#pragma once
// trak and everything inside it.
#include "convert/mp4/box_buffer.h"
#include "convert/mp4/track.h"

namespace quillon::mp4 {

void WriteTrack(BoxBuffer& out, const Track& track);

// The identity transformation of tkhd and mvhd.
void WriteUnityMatrix(BoxBuffer& out);

}  // namespace quillon::mp4

#pragma once
// stsd and the one sample entry it holds: avc1 with avcC, or mp4a with esds.
#include <span>

#include "convert/mp4/box_buffer.h"
#include "convert/mp4/track.h"

namespace quillon::mp4 {

void WriteSampleDescription(BoxBuffer& out, const Track& track);

// The channel count that an AudioSpecificConfig names; 2 where it names none.
std::uint16_t ChannelsOfAudioConfig(std::span<const std::uint8_t> config);

}  // namespace quillon::mp4

#pragma once
// Whether a recording can follow another in one MP4: both must share one
// sample description per track.
#include <string>

#include "convert/bhd_reader.h"

namespace quillon {

// The first field in which `next` differs from `first`, with both values
// ("video height 720, not 1080", "track 1 audio, not video", "video parameter
// sets differ"); empty when they can be joined.
std::string JoinDifference(const BhdStreamInfo& first, const BhdStreamInfo& next);

}  // namespace quillon

#pragma once
// Track records whose stored description is damaged, mended from what their
// frame blocks show, so that a salvaged conversion can still write them.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "convert/bhd_reader.h"

namespace quillon {

struct SalvagePlan;

// Whether a track record can be converted as it was read.
bool TrackUsable(const BhdTrackInfo& track);

// A video record takes its decoder configuration from the first SPS and PPS
// in its payloads, its picture size from that SPS and, when its track header
// is gone too, its frame duration from the SPS timing; a record whose track
// header is gone becomes video when every payload of it is NAL units. A
// record that still cannot be converted (an audio description is not in its
// frames), or that the "bfhd" header counts but whose record is lost, is left
// out. Returns the records changed.
std::vector<std::uint32_t> RepairTracks(std::FILE* file, const SalvagePlan& plan, BhdStreamInfo& info);

}  // namespace quillon

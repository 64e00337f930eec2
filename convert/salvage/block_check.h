#pragma once
// Whether a frame block can be converted whole, decided before any of it is
// written: used to leave damaged blocks out of a salvaged conversion and to
// report them.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "convert/bhd_reader.h"
#include "convert/frame_block.h"

namespace quillon {

// Reads the block at `offset` whole: header and entries within `fileEnd`,
// every entry naming a declared track, every video payload's NAL units
// filling it. `payload` is a reusable buffer.
BlockDamage CheckFrameBlock(std::FILE* file, std::uint64_t fileEnd, const BhdStreamInfo& info, std::uint32_t offset,
                            FrameBlock& block, std::vector<std::uint8_t>& payload);

// The same for a block whose header is not read (see ReadFrameBlockWithout).
BlockDamage CheckFrameBlockWithout(std::FILE* file, std::uint64_t fileEnd, const BhdStreamInfo& info, std::uint32_t offset,
                                   std::uint32_t count, FrameBlock& block, std::vector<std::uint8_t>& payload);

// Whether a sample entry's track index names a "bftk" record of the file.
bool NamesTrackRecord(const BhdStreamInfo& info, std::uint32_t track);
// ... or one that the "bfhd" header counts, whose record was lost.
bool DeclaresTrack(const BhdStreamInfo& info, std::uint32_t track);

}  // namespace quillon

#pragma once
// The AVC decoder configuration record that a recording stores for its video
// track: read once, whole, for both the MP4's description (avcC) and the
// parameter sets that the picture sampler starts from.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/h264/parameter_sets.h"

namespace quillon::h264 {

struct DecoderConfig {
    using Unit = std::span<const std::uint8_t>;  // a NAL unit inside the record, header byte first
    std::vector<Unit> sps;
    std::vector<Unit> pps;
    std::vector<Unit> spsExtensions;  // from the record's High-profile fields, when it has them
    SequenceParameterSet firstSps;    // what the first SPS says
};

// Every SPS and PPS of `record`, with their 16-bit lengths. Nothing, with
// `error` set, when the record is cut short, holds no SPS or no PPS, or its
// first SPS cannot be read.
std::optional<DecoderConfig> ReadDecoderConfig(std::span<const std::uint8_t> record, std::string& error);

// The avcC box's payload for samples with 4-byte NAL unit lengths: every
// parameter set of `config`, and for the High profiles the chroma format and
// bit depths of its first SPS.
std::vector<std::uint8_t> MakeAvcC(const DecoderConfig& config);

}  // namespace quillon::h264

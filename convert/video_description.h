#pragma once
// What the MP4's video track says about its pictures, from the recording's
// decoder configuration record: the avcC, and the size and sample aspect
// ratio that the first SPS gives. The SPS decides; a recording that says
// another size gets a note.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/h264/decoder_config.h"

namespace quillon {

struct VideoDescription {
    h264::DecoderConfig config;  // refers to the record's bytes
    std::vector<std::uint8_t> avcC;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t sarWidth = 0;  // 0:0 when the SPS gives none
    std::uint32_t sarHeight = 0;
    std::string note;  // empty unless the recording's size differs from the SPS's
};

// Nothing, with `error` set, when the record is unusable or its SPS gives no picture size.
std::optional<VideoDescription> DescribeVideo(std::span<const std::uint8_t> record, std::uint32_t recordedWidth,
                                              std::uint32_t recordedHeight, std::string& error);

}  // namespace quillon

/*
 * Turns a stored decoder configuration record into what the MP4 video track declares. The record
 * is parsed, its first SPS is checked for a size the track can hold, and the avcC, size and aspect
 * ratio are taken from there.
 */
#include "convert/video_description.h"

namespace quillon {

std::optional<VideoDescription> DescribeVideo(std::span<const std::uint8_t> record, std::uint32_t recordedWidth,
                                              std::uint32_t recordedHeight, std::string& error) {
    auto config = h264::ReadDecoderConfig(record, error);
    if (!config) return std::nullopt;
    const h264::SequenceParameterSet& sps = config->firstSps;
    // The description holds 16-bit sizes, so 65536 would narrow to 0.
    if (sps.width == 0 || sps.height == 0 || sps.width > UINT16_MAX || sps.height > UINT16_MAX) {
        error = "the SPS gives no usable picture size";
        return std::nullopt;
    }
    VideoDescription description;
    description.avcC = h264::MakeAvcC(*config);
    description.config = std::move(*config);
    description.width = std::uint16_t(sps.width);
    description.height = std::uint16_t(sps.height);
    // 1:1 is what a file without pasp means.
    if (sps.sarWidth != sps.sarHeight) {
        // 4:3 is stored as given, while 1:1 leaves 0:0, the same as an SPS without a ratio.
        description.sarWidth = sps.sarWidth;
        description.sarHeight = sps.sarHeight;
    }
    // A differing size is no error: 1920x1088 recorded against 1920x1080 in the SPS only produces
    // the note.
    if (recordedWidth != sps.width || recordedHeight != sps.height)
        description.note = "the recording gives the video as " + std::to_string(recordedWidth) + "x" +
                           std::to_string(recordedHeight) + ", its SPS as " + std::to_string(sps.width) + "x" +
                           std::to_string(sps.height) + "; the SPS is followed";
    return description;
}

}  // namespace quillon

#include "convert/mp4/sample_description_boxes.h"

#include <algorithm>

namespace quillon::mp4 {
namespace {

// ISO/IEC 14496-1 object and stream types, and descriptor tags.
constexpr std::uint8_t OBJECT_TYPE_MPEG4_AUDIO = 0x40;
constexpr std::uint8_t STREAM_TYPE_AUDIO = 0x05;
constexpr std::uint8_t ES_DESCRIPTOR_TAG = 0x03;
constexpr std::uint8_t DECODER_CONFIG_TAG = 0x04;
constexpr std::uint8_t DECODER_SPECIFIC_INFO_TAG = 0x05;
constexpr std::uint8_t SL_CONFIG_TAG = 0x06;
constexpr std::uint8_t SL_PREDEFINED_MP4 = 0x02;

// A descriptor header with its length in the four-byte form that readers of MP4 files all expect.
void PutDescriptorHeader(BoxBuffer& out, std::uint8_t tag, std::uint32_t length) {
    out.Put8(tag);
    for (int shift : {21, 14, 7}) out.Put8(0x80 | ((length >> shift) & 0x7F));
    out.Put8(length & 0x7F);
}

void WriteSampleEntryStart(BoxBuffer& out) {
    out.PutZeros(6);
    out.Put16(1);  // the data reference: this file
}

void WriteAvc1(BoxBuffer& out, const Track& track) {
    BoxScope entry(out, "avc1");
    WriteSampleEntryStart(out);
    out.PutZeros(16);  // pre-defined and reserved
    out.Put16(track.width);
    out.Put16(track.height);
    out.Put32(0x00480000);  // 72 dpi
    out.Put32(0x00480000);
    out.Put32(0);
    out.Put16(1);       // one frame per sample
    out.PutZeros(32);   // no compressor name
    out.Put16(0x0018);  // colour, no alpha
    out.Put16(0xFFFF);
    {
        BoxScope avcC(out, "avcC");
        out.PutBytes(track.decoderConfig);
    }
    if (track.pixelAspectH != 0 && track.pixelAspectV != 0) {
        BoxScope pasp(out, "pasp");
        out.Put32(track.pixelAspectH);
        out.Put32(track.pixelAspectV);
    }
}

void WriteEsds(BoxBuffer& out, const Track& track) {
    const Bitrates rates = track.samples.MeasureBitrates(track.timescale);
    const auto configLength = std::uint32_t(track.decoderConfig.size());
    const std::uint32_t specificInfo = configLength ? 5 + configLength : 0;
    const std::uint32_t decoderConfig = 13 + specificInfo;
    const std::uint32_t slConfig = 1;

    BoxScope esds(out, "esds", 0, 0);
    PutDescriptorHeader(out, ES_DESCRIPTOR_TAG, 3 + 5 + decoderConfig + 5 + slConfig);
    out.Put16(track.id);
    out.Put8(0);  // no dependence, URL or stream priority
    PutDescriptorHeader(out, DECODER_CONFIG_TAG, decoderConfig);
    out.Put8(OBJECT_TYPE_MPEG4_AUDIO);
    out.Put8(STREAM_TYPE_AUDIO << 2 | 1);
    out.Put24(std::min<std::uint32_t>(rates.largestSample, 0xFFFFFF));
    out.Put32(rates.maximum);
    out.Put32(rates.average);
    if (configLength) {
        PutDescriptorHeader(out, DECODER_SPECIFIC_INFO_TAG, configLength);
        out.PutBytes(track.decoderConfig);
    }
    PutDescriptorHeader(out, SL_CONFIG_TAG, slConfig);
    out.Put8(SL_PREDEFINED_MP4);
}

void WriteMp4a(BoxBuffer& out, const Track& track) {
    BoxScope entry(out, "mp4a");
    WriteSampleEntryStart(out);
    out.PutZeros(8);
    out.Put16(track.channels);
    out.Put16(16);  // bits per sample
    out.Put32(0);
    // 16.16 fixed point; a rate that does not fit is left to the AudioSpecificConfig.
    out.Put32(track.sampleRate <= 0xFFFF ? track.sampleRate << 16 : 0);
    WriteEsds(out, track);
}

}  // namespace

void WriteSampleDescription(BoxBuffer& out, const Track& track) {
    BoxScope stsd(out, "stsd", 0, 0);
    out.Put32(1);
    if (track.kind == TrackKind::Video)
        WriteAvc1(out, track);
    else
        WriteMp4a(out, track);
}

std::uint16_t ChannelsOfAudioConfig(std::span<const std::uint8_t> config) {
    if (config.size() < 2) return 2;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) bits = bits << 8 | (i < config.size() ? config[i] : 0);
    unsigned used = 5;
    if (bits >> (64 - 5) == 31) used += 6;  // escaped object type
    const unsigned rateIndex = unsigned(bits >> (64 - used - 4)) & 0xF;
    used += 4;
    if (rateIndex == 0xF) used += 24;  // explicit rate
    const unsigned channelConfiguration = unsigned(bits >> (64 - used - 4)) & 0xF;
    // Configuration 0 leaves the layout to a program config element, and reserved ones name none: count them as stereo.
    static constexpr std::uint16_t CHANNELS[16] = {2, 1, 2, 3, 4, 5, 6, 8, 2, 2, 2, 7, 8, 24, 8, 2};
    return CHANNELS[channelConfiguration];
}

}  // namespace quillon::mp4

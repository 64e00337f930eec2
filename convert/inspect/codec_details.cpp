/*
 * Picks the values a report needs out of the stored H.264 and AAC configurations and turns them
 * into names. The AVC fields sit at fixed bytes, while the AAC fields cross byte borders and need
 * a bit reader. Both readers fill `details` only at the very end, so a failure leaves the caller's
 * values as they were. Codes without a name come out as numbers.
 */
#include "convert/inspect/codec_details.h"

namespace quillon {
namespace {

class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t length) : data_(data), bits_(length * 8) {}
    // False once a read went past the end.
    bool Read(unsigned count, std::uint32_t& value) {
        // After a failed read, the value holds only the bits that were left, so callers have to
        // heed the result.
        value = 0;
        for (unsigned i = 0; i < count; ++i, ++position_) {
            if (position_ >= bits_) return false;
            // The most significant bit comes first: position 5 is the first byte shifted right by
            // 2.
            value = (value << 1) | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1u);
        }
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t bits_;
    std::size_t position_ = 0;
};

// Indexed by the 4-bit sampling frequency index, so the order matters.
constexpr std::uint32_t SAMPLE_RATES[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                          22050, 16000, 12000, 11025, 8000,  7350};
constexpr std::uint32_t EXPLICIT_RATE_INDEX = 15;
constexpr std::uint32_t ESCAPED_OBJECT_TYPE = 31;

}  // namespace

bool ReadAvcDetails(const std::uint8_t* record, std::size_t length, AvcDetails& details) {
    if (length < 8) return false;
    const std::size_t spsLength = record[7];
    // The SPS starts at byte 8 with its NAL header, and the three values follow it. A length of at
    // least 4 guarantees they are there.
    if (spsLength < 4 || length < 8 + spsLength) return false;
    details = {record[9], record[10], record[11]};
    return true;
}

std::string AvcProfileName(const AvcDetails& details) {
    // The constraint flags run down from the top bit, so 0x40 is constraint_set1.
    const bool constrainedSet1 = (details.compatibility & 0x40) != 0;
    switch (details.profile) {
        case 66: return constrainedSet1 ? "Constrained Baseline" : "Baseline";
        case 77: return "Main";
        case 88: return "Extended";
        case 100: return "High";
        case 110: return "High 10";
        case 122: return "High 4:2:2";
        case 244: return "High 4:4:4 Predictive";
        case 44: return "CAVLC 4:4:4 Intra";
        default: return "profile " + std::to_string(details.profile);
    }
}

std::string AvcLevelName(const AvcDetails& details) {
    // Level 1b is level_idc 11 with constraint_set3 in the Baseline, Main and Extended profiles.
    const bool constrainedSet3 = (details.compatibility & 0x10) != 0;
    if (details.level == 11 && constrainedSet3 && (details.profile == 66 || details.profile == 77 || details.profile == 88))
        return "1b";
    // Level 31 gives "3.1", level 40 gives "4.0".
    return std::to_string(details.level / 10) + "." + std::to_string(details.level % 10);
}

bool ReadAudioSpecificConfig(const std::uint8_t* config, std::size_t length, AacDetails& details) {
    BitReader bits(config, length);
    std::uint32_t objectType = 0, rateIndex = 0, channels = 0;
    if (!bits.Read(5, objectType)) return false;
    if (objectType == ESCAPED_OBJECT_TYPE) {
        std::uint32_t extension = 0;
        if (!bits.Read(6, extension)) return false;
        // Types that do not fit in 5 bits are coded as 31 and 6 more bits, counted from 32: an
        // extension of 10 gives type 42.
        objectType = 32 + extension;
    }
    if (!bits.Read(4, rateIndex)) return false;
    std::uint32_t sampleRate = 0;
    if (rateIndex == EXPLICIT_RATE_INDEX) {
        if (!bits.Read(24, sampleRate)) return false;
    } else if (rateIndex < std::size(SAMPLE_RATES)) {
        sampleRate = SAMPLE_RATES[rateIndex];
    } else {
        // Indexes 13 and 14 are reserved and have no rate.
        return false;
    }
    if (!bits.Read(4, channels)) return false;
    // Channel configuration 7 means eight channels (7.1); other values are passed on unchanged.
    details = {objectType, sampleRate, channels == 7 ? 8u : channels};
    return true;
}

std::string AacObjectTypeName(std::uint32_t objectType) {
    switch (objectType) {
        case 1: return "AAC Main";
        case 2: return "AAC LC";
        case 3: return "AAC SSR";
        case 4: return "AAC LTP";
        case 5: return "HE-AAC";
        case 29: return "HE-AAC v2";
        default: return "object type " + std::to_string(objectType);
    }
}

}  // namespace quillon

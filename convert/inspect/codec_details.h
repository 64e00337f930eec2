#pragma once
// What the stored codec configurations say about the streams: the H.264
// profile and level from the SPS, and the AAC object type, sample rate and
// channels from the AudioSpecificConfig.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon {

struct AvcDetails {
    std::uint8_t profile = 0;        // profile_idc
    std::uint8_t compatibility = 0;  // the constraint flags
    std::uint8_t level = 0;          // level_idc, ten times the level number
};

// From a stored AVC decoder configuration record (its first SPS). False when
// the record is too short for the SPS it announces.
bool ReadAvcDetails(const std::uint8_t* record, std::size_t length, AvcDetails& details);

std::string AvcProfileName(const AvcDetails& details);  // "High", "Constrained Baseline", "profile 83"
std::string AvcLevelName(const AvcDetails& details);    // "3.1", "1b"

struct AacDetails {
    std::uint32_t objectType = 0;  // audioObjectType: 2 = AAC LC
    std::uint32_t sampleRate = 0;  // Hz
    std::uint32_t channels = 0;    // 0: given by a program config element
};

// False when the config is too short or names a reserved sampling frequency index.
bool ReadAudioSpecificConfig(const std::uint8_t* config, std::size_t length, AacDetails& details);

std::string AacObjectTypeName(std::uint32_t objectType);  // "AAC LC", "HE-AAC", "object type 42"

}  // namespace quillon

#pragma once
// Reads the headers of a .bhd recording: the top-level boxes, the track
// descriptions with their codec configurations, and the frame block index.
// Frame blocks themselves are read by the conversion worker.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace quillon {

inline constexpr std::size_t BHD_MAX_TRACKS = 8;
inline constexpr std::size_t BHD_CONFIG_CAPACITY = 1024;
inline constexpr std::size_t BHD_DESCRIPTION_CAPACITY = 2048;
inline constexpr std::uint32_t BHD_MAX_TRACK_BITS = 8;

enum BhdTrackKind : std::int32_t {
    BHD_TRACK_NONE = 0,
    BHD_TRACK_AUDIO = 1,
    BHD_TRACK_VIDEO = 2,
};

enum BhdResult : std::int32_t {
    BHD_OK = 0,
    BHD_NO_FILE = -1,
    BHD_NO_SPIX = -1,
    BHD_NOT_ISOM = -2,
    BHD_NOT_ISOMBFHD = -3,
    BHD_NO_BFHD_BFDT = -4,
    // Limits of the model that a file breaks.
    BHD_TOO_MANY_TRACKS = -5,
    BHD_BAD_DESCRIPTION = -6,
    BHD_BAD_CONFIG = -7,
    BHD_BAD_TRACK_BITS = -8,
    BHD_BAD_INDEX = -9,
};

struct BhdTrackInfo {
    std::uint32_t boxOffset = 0;
    std::uint32_t boxSize = 0;
    char handlerType[4] = {};
    BhdTrackKind kind = BHD_TRACK_NONE;
    std::uint32_t timescale = 0;
    std::uint32_t sampleDuration = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t sampleRate = 0;
    std::uint8_t config[BHD_CONFIG_CAPACITY] = {};
    std::uint32_t configLength = 0;
};

struct BhdIndexEntry {
    std::uint32_t blockOffset = 0;
};

struct BhdStreamInfo {
    std::FILE* file = nullptr;  // opened and closed by the caller
    std::uint32_t bfhdOffset = 0;
    std::uint32_t bfhdSize = 0;
    std::uint32_t bfdtOffset = 0;
    std::uint32_t bfdtSize = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t indexCount = 0;
    BhdTrackInfo tracks[BHD_MAX_TRACKS];
    std::uint32_t spixOffset = 0;
    std::uint32_t spixSize = 0;
    std::uint32_t trackBits = 0;
    std::vector<BhdIndexEntry> index;
    std::uint32_t nextRecordingOffset = 0;  // a second "ftyp" box: another recording follows; 0 = none
    const char16_t* errorText = nullptr;  // text of the last failing step
    std::int32_t errorResult = BHD_OK;    // and what it returned
};

// The caller opens the file into info.file and calls the three steps in order,
// each only when the previous one returned BHD_OK.
std::int32_t ReadFileHeader(BhdStreamInfo& info);
std::int32_t ReadTracks(BhdStreamInfo& info);
std::int32_t ReadIndex(BhdStreamInfo& info);

// Read one sample description box from the current stream position into the
// track record; called by ReadTracks.
std::int32_t ReadVideoDescription(BhdStreamInfo& info, std::uint32_t trackIndex);
std::int32_t ReadAudioDescription(BhdStreamInfo& info, std::uint32_t trackIndex);

}  // namespace quillon

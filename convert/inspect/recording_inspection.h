#pragma once
// What a .bhd recording holds and what is wrong with it, read with the same
// reader and the same frame block checks as the conversion.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/bhd_reader.h"
#include "convert/inspect/codec_details.h"

namespace quillon {

struct TrackReport {
    std::uint32_t record = 0;  // the track index that sample entries use
    std::string handler;       // as in the file
    BhdTrackKind kind = BHD_TRACK_NONE;
    std::uint32_t timescale = 0;
    std::uint32_t sampleDuration = 0;
    // Video.
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool hasAvcDetails = false;
    AvcDetails avc;
    // Audio: the description's rate, and what the AudioSpecificConfig says.
    std::uint32_t sampleRate = 0;
    bool hasAacDetails = false;
    AacDetails aac;
    // Over the frame blocks that can be read: video access units (frames),
    // audio frames, or payloads of other tracks.
    std::uint64_t samples = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;      // 0 when the timing fields give none
    double frameRate = 0;    // video
};

struct RecordingProblem {
    std::int64_t indexEntry = -1;  // the index entry of the block where it starts; -1 for none
    std::size_t blocks = 0;        // how many blocks in a row it spans
    std::uint64_t offset = 0;      // file offset where it starts
    std::string text;
};

// What a salvaged conversion would give.
struct SalvageEstimate {
    bool possible = false;  // at least one frame block can be converted
    bool scanned = false;   // blocks found by scanning the frame data, not through the index
    std::size_t blocksRecovered = 0;
    std::size_t blocksLost = 0;
    std::uint64_t videoFrames = 0;  // video samples the MP4 would hold
    double videoSecondsLost = 0;    // estimated from the blocks that were read
};

struct RecordingReport {
    std::uint64_t fileSize = 0;
    bool readable = false;  // the headers could be read, and the track descriptions or the frames they describe
    BhdStreamInfo info;     // as the reader left it (its file is closed)
    std::int32_t headerResult = BHD_OK;  // ReadFileHeader's or ReadTracks' failure
    std::int32_t indexResult = BHD_OK;
    std::vector<TrackReport> tracks;
    std::vector<RecordingProblem> problems;
    SalvageEstimate salvage;
    double seconds = 0;  // the longest track

    bool Sound() const { return readable && problems.empty(); }
};

RecordingReport InspectRecording(const std::filesystem::path& path);

}  // namespace quillon

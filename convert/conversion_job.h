#pragma once
// The body of one conversion: parse, create the MP4, copy every frame block.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_control.h"
#include "convert/frame_block.h"
#include "convert/mp4/movie_plan.h"
#include "platform/window_messages.h"

namespace quillon {

// What one MP4 track received.
struct TrackResult {
    std::uint32_t record = 0;  // the recording's track record
    bool video = false;
    std::uint64_t samples = 0;
    double seconds = 0;
};

struct ConversionOptions {
    // Convert what can be read of a damaged recording instead of refusing it.
    bool salvage = false;
    // Write moov before mdat, so that the MP4 plays while it is being read.
    bool faststart = false;
    // Keep only this part of the presentation (of the joined one, with `joined`).
    std::optional<mp4::PresentationWindow> window{};
    // Recordings that follow the input, in this order, in the same MP4.
    std::vector<std::filesystem::path> joined{};
    // Whether the finished file replaces one at the output's name. When not, a file that
    // appears there while converting (another job's) is kept, and this job fails with outputTaken.
    bool replaceExisting = true;
    // Whether a stopped job keeps what it converted (a playable MP4). When not, its temporary
    // file is removed, so that nothing is left of it.
    bool keepStopped = true;
    // With keepStopped, what was converted stays under the temporary name instead of taking the
    // final one, so that no file under a final name is ever partial (the command line's way;
    // the window renames it).
    bool keepStoppedUnfinished = false;
};

// What a salvaged conversion left out.
struct SalvageResult {
    bool partial = false;  // the recording was damaged: blocks were left out or found without the index
    bool scanned = false;  // blocks were found by scanning the frame data
    std::size_t blocksConverted = 0;
    std::size_t blocksLost = 0;
    std::size_t blocksRebuilt = 0;  // read without their zeroed header
    double videoSecondsLost = 0;  // estimated
    std::uint32_t nextRecordingOffset = 0;  // a second recording follows here, and was not converted; 0 = none
    std::vector<std::uint32_t> tracksRebuilt;  // track records described from their frames
    std::vector<std::uint32_t> tracksLeftOut;  // track records whose description is lost
};

struct ConversionReport {
    JobOutcome outcome = JOB_OUTCOME_FAILED;
    std::string failure;  // why the job failed, in UTF-8; empty otherwise
    bool outputTaken = false;  // failed because a file took the output's name meanwhile; nothing was written
    // The job failed on damage that a salvaged conversion would work around.
    bool salvageable = false;
    // The reader's result (BhdResult) when a reader step failed, so that callers can word it; BHD_OK otherwise.
    std::int32_t readerResult = 0;
    std::vector<std::string> notes;  // remarks on the recording that did not stop the job, in UTF-8
    std::vector<TrackResult> tracks;  // in MP4 track order, once the output is closed
    SalvageResult salvage;
    bool windowRefused = false;  // the window lies outside the recording or holds no picture
    std::filesystem::path unfinishedOutput;  // where a stopped job's MP4 was kept, with keepStoppedUnfinished
};

// Posts NOTIFY_PROGRESS after each frame block to control.notifyWindow, obeys
// pause and stop, and leaves the output under its final name only when it was
// finished or stopped on request. Does not post NOTIFY_JOB_END.
// With options.salvage, the blocks of a damaged recording that cannot be read
// whole are left out (see convert/salvage/); when none can be read, the job
// fails and nothing is written.
ConversionReport RunConversion(const ConversionControl& control, const ConversionOptions& options = {});

// When the IDR pictures of a recording are shown, in seconds, in decoding
// order. False with `error` set when the recording cannot be read.
bool ListKeyframes(const std::filesystem::path& input, std::vector<double>& seconds, std::string& error);

}  // namespace quillon

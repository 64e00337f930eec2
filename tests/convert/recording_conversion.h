#pragma once
// Converts a recording built in memory the way the converter sees a file on disk.
#include <filesystem>
#include <string>

#include "convert/conversion_job.h"
#include "tests/fixtures/recording.h"

namespace quillon::testing {

struct ConvertedRecording {
    std::filesystem::path mp4;
    ConversionReport report;
};

// Writes the recording as in.bhd into a fresh temporary folder `folderName` and converts it to out.mp4 there.
ConvertedRecording ConvertRecording(const fixtures::Recording& recording, const std::string& folderName,
                                    const ConversionOptions& options = {});

}  // namespace quillon::testing

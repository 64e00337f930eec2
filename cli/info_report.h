#pragma once
// How bhdinfo shows a recording: lines for people, one JSON document for scripts.
#include <filesystem>
#include <string>
#include <vector>

#include "convert/inspect/recording_inspection.h"

namespace quillon {

// `keyframes`, when given, are the times at which IDR pictures are shown, in seconds.
std::string InfoText(const std::filesystem::path& path, const RecordingReport& report,
                     const std::vector<double>* keyframes = nullptr);
// One line, without newline.
std::string InfoJson(const std::filesystem::path& path, const RecordingReport& report,
                     const std::vector<double>* keyframes = nullptr);

}  // namespace quillon

#pragma once
// How bhdinfo shows a recording: lines for people, one JSON document for scripts.
#include <filesystem>
#include <string>

#include "convert/inspect/recording_inspection.h"

namespace quillon {

std::string InfoText(const std::filesystem::path& path, const RecordingReport& report);
// One line, without newline.
std::string InfoJson(const std::filesystem::path& path, const RecordingReport& report);

}  // namespace quillon

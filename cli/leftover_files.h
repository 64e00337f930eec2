#pragma once
// Temporary files that earlier runs left beside this run's outputs: a run
// that was killed leaves its unfinished file, a run that was stopped keeps
// the part it converted. A file that another run is still writing is none of them.
#include <filesystem>
#include <vector>

#include "cli/conversion_batch.h"

namespace quillon {

// Each output folder is listed once; the files come in name order.
std::vector<std::filesystem::path> FindLeftoverFiles(const std::vector<FileJob>& jobs);

}  // namespace quillon

/*
 * Groups the jobs' output names by folder, lists each folder once, and keeps regular files whose
 * names are temporary forms of those outputs and which are not being written. A folder that cannot
 * be listed adds no error.
 */
#include "cli/leftover_files.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "convert/staged_output.h"
#include "platform/file_ranges.h"

namespace quillon {
namespace fs = std::filesystem;

std::vector<fs::path> FindLeftoverFiles(const std::vector<FileJob>& jobs) {
    std::map<fs::path, std::set<fs::path>> outputsByFolder;
    for (const FileJob& job : jobs) outputsByFolder[job.output.parent_path()].insert(job.output.filename());

    std::vector<fs::path> leftovers;
    for (const auto& entry : outputsByFolder) {
        const fs::path& folder = entry.first;
        const std::set<fs::path>& outputs = entry.second;
        std::error_code code;
        // An output such as "a.mp4" has an empty parent path, which has to be listed as ".".
        for (fs::directory_iterator entries(folder.empty() ? "." : folder, code), end; !code && entries != end;
             entries.increment(code)) {
            const fs::path name = entries->path().filename();
            const std::vector<fs::path> finalNames = StagedOutput::FinalNamesOf(name);
            const bool ours = std::any_of(finalNames.begin(), finalNames.end(), [&](const fs::path& n) { return outputs.count(n); });
            std::error_code typeCode;
            // Joining with `folder` keeps the spelling of the job's path: an empty folder gives
            // "name", not "./name".
            if (ours && entries->is_regular_file(typeCode) && !IsBeingWritten(entries->path()))
                leftovers.push_back(folder / name);
        }
    }
    std::sort(leftovers.begin(), leftovers.end());
    return leftovers;
}

}  // namespace quillon

#pragma once
// Converts many recordings, up to N at once, each an independent job with its
// own control record; reports each file as it ends.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/input_files.h"
#include "cli/progress_board.h"
#include "convert/conversion_job.h"

namespace quillon {

inline constexpr unsigned MAX_BATCH_THREADS = 64;

enum class FileOutcome { CONVERTED, SALVAGED, FAILED, SKIPPED, STOPPED };

const char* OutcomeName(FileOutcome outcome);  // "converted", ...

struct FileJob {
    InputFile input;
    std::filesystem::path output;
    std::string refusal;  // set when the job must not run (why it fails)
};

struct FileResult {
    FileOutcome outcome = FileOutcome::FAILED;
    std::string reason;  // why it failed, was skipped or stopped; what was lost when salvaged; remarks on the recording
    std::vector<TrackResult> tracks;
    double elapsedSeconds = 0;
};

struct BatchOptions {
    unsigned threads = 1;
    bool overwrite = false;
    bool salvage = false;
};

// Runs the jobs in order on up to `threads` threads. `onResult` is called for
// one file at a time, as each ends.
void RunBatch(const std::vector<FileJob>& jobs, const BatchOptions& options, ProgressBoard& board,
              const std::function<void(const FileJob&, const FileResult&)>& onResult);

// From a signal handler: running conversions stop at the end of their
// current frame block and no further job starts.
void StopBatch();
bool BatchStopped();

}  // namespace quillon

#pragma once
// Converts many recordings, up to N at once, each an independent job with its
// own control record; reports each file as it ends.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
    std::vector<std::filesystem::path> joined;  // recordings that follow the input in its MP4
};

struct FileResult {
    FileOutcome outcome = FileOutcome::FAILED;
    std::string reason;  // why it failed, was skipped or stopped; what was lost when salvaged; remarks on the recording
    std::vector<TrackResult> tracks;
    double elapsedSeconds = 0;
    bool usageError = false;  // the cut asked for does not fit the recording
    bool outputExists = false;  // skipped because a file has the output's name, found before or after converting
};

struct BatchOptions {
    unsigned threads = 1;
    bool overwrite = false;
    bool salvage = false;
    bool faststart = false;
    std::optional<mp4::PresentationWindow> window;
    // An existing output is a finished conversion: it counts as done, and no stopped job leaves a part under its name.
    bool skipExisting = false;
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

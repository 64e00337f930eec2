/*
 * Runs the planned conversions on a limited number of threads and sorts the way each one ended
 * into a FileResult. The threads draw job numbers from a shared counter, and each owns one slot,
 * whose control carries the paths and the stop request to RunConversion and whose receiver passes
 * progress to the board. Results reach the callback one at a time, in the order in which the
 * conversions finish. A stop sets a shared flag and the state of each slot, so it reaches both
 * running jobs and those not yet begun.
 */
#include "cli/conversion_batch.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/message_post.h"
#include "platform/path_text.h"

namespace quillon {
namespace {

// Reached from the signal handler: a fixed table that lives as long as the process.
ConversionControl slotControls[MAX_BATCH_THREADS];
// Not cleared again in this code, so after a stop a later RunBatch would take no job.
std::atomic<bool> stopping{false};

// Builds one line of clauses joined by "; ", where clauses that do not apply are left out. With 97
// blocks converted and 3 lost it starts "lost 3 of 100 frame blocks".
std::string SalvageText(const SalvageResult& salvage) {
    const std::size_t total = salvage.blocksConverted + salvage.blocksLost;
    std::string text = "lost " + std::to_string(salvage.blocksLost) + " of " + std::to_string(total) + " frame blocks";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", salvage.videoSecondsLost);
    text += std::string(", about ") + seconds + " s of video";
    if (salvage.scanned) text += "; blocks the index does not name were found by scanning the frame data";
    if (salvage.blocksRebuilt == 1) text += "; 1 frame block was read without its zeroed header";
    if (salvage.blocksRebuilt > 1)
        text += "; " + std::to_string(salvage.blocksRebuilt) + " frame blocks were read without their zeroed header";
    for (const std::uint32_t t : salvage.tracksRebuilt)
        text += "; track " + std::to_string(t) + " was described from its own parameter sets";
    for (const std::uint32_t t : salvage.tracksLeftOut) text += "; track " + std::to_string(t) + " lost its description and was left out";
    // Offset 0 stands for no second recording.
    if (salvage.nextRecordingOffset != 0)
        text += "; a second recording follows at offset " + std::to_string(salvage.nextRecordingOffset) + " and was not converted";
    return text;
}

// Hands back the result it was given, so that Convert can fill it and return in one statement. Run
// relies on outputExists to count the file as done under --skip-existing.
FileResult& Skipped(FileResult& result, std::string reason) {
    result.outcome = FileOutcome::SKIPPED;
    result.reason = std::move(reason);
    result.outputExists = true;
    return result;
}

// Early returns for a refusal, a folder or a path set only the reason and leave the outcome at the
// initial value of FileResult, as does a conversion that fails.
FileResult Convert(const FileJob& job, const BatchOptions& options, ConversionControl& control, std::size_t slot,
                   ProgressBoard& board) {
    FileResult result;
    // The comma sets the reason first and then yields the result to return.
    if (!job.refusal.empty()) return result.reason = job.refusal, result;
    std::error_code code;
    if (!options.overwrite && std::filesystem::exists(job.output, code))
        return Skipped(result, PathForDisplay(job.output) + " already exists (use -y to overwrite)");
    const std::filesystem::path folder = job.output.parent_path();
    // Another job may create the same folder at the same moment: only an error code counts.
    if (!folder.empty()) std::filesystem::create_directories(folder, code);
    if (code) return result.reason = "cannot create " + PathForDisplay(folder) + ": " + code.message(), result;
    // The control belongs to the slot and serves one job after another, so both paths must be set
    // anew before RunConversion reads them.
    if (!SetConversionPath(control.inputPath, PathToUtf16(job.input.path)) ||
        !SetConversionPath(control.outputPath, PathToUtf16(job.output))) {
        result.reason = "paths longer than " + std::to_string(CONVERSION_PATH_CAPACITY - 1) + " characters are not supported";
        return result;
    }

    // Comes after the checks, so refused and skipped files do not show on the board. No return may
    // be put between this and Finish, or the slot would stay occupied there.
    board.Start(slot, PathForDisplay(job.input.relative));
    const auto started = std::chrono::steady_clock::now();
    // Without -y, a file that another job put at the output's name meanwhile is kept.
    ConversionReport report = RunConversion(control, {.salvage = options.salvage,
                                                      .faststart = options.faststart,
                                                      .window = options.window,
                                                      .joined = job.joined,
                                                      .replaceExisting = options.overwrite,
                                                      .keepStopped = !options.skipExisting,
                                                      .keepStoppedUnfinished = true});
    result.elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    board.Finish(slot);
    // Moved before the outcome is examined, so stopped and failed files report their tracks as
    // well; report.tracks must not be read after this.
    result.tracks = std::move(report.tracks);
    switch (report.outcome) {
        case JOB_OUTCOME_FINISHED:
            result.outcome = report.salvage.partial ? FileOutcome::SALVAGED : FileOutcome::CONVERTED;
            if (report.salvage.partial) result.reason = SalvageText(report.salvage);
            // Notes give a fully converted file a reason too, and that is what makes ResultMessage
            // print a line for it.
            for (const std::string& note : report.notes) result.reason += (result.reason.empty() ? "" : "; ") + note;
            break;
        case JOB_OUTCOME_STOPPED:
            result.outcome = FileOutcome::STOPPED;
            // The two texts follow keepStopped above and must change with it.
            result.reason = options.skipExisting ? "stopped; nothing was written, a rerun converts it whole"
                                                 : "stopped; what was converted is kept as " +
                                                       PathForDisplay(report.unfinishedOutput) + ", not under the final name";
            break;
        default:
            // Tested before the failure text, because an output that appeared meanwhile counts as
            // a skip, not as a failure.
            if (report.outputTaken)
                return Skipped(result, PathForDisplay(job.output) + " appeared while converting and was kept (use -y to overwrite)");
            result.reason = report.failure;
            if (report.salvageable) result.reason += " (--salvage converts what can be read)";
            break;
    }
    result.usageError = report.windowRefused;
    return result;
}

}  // namespace

// These names are the "outcome" values in the JSON, so scripts may depend on them. The last return
// serves a value outside the enumeration.
const char* OutcomeName(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::CONVERTED: return "converted";
        case FileOutcome::SALVAGED: return "salvaged";
        case FileOutcome::FAILED: return "failed";
        case FileOutcome::SKIPPED: return "skipped";
        case FileOutcome::STOPPED: return "stopped";
    }
    return "failed";
}

// The flag must be set before the states. A worker stores CONVERSION_RUNNING and then reads the
// flag, so if its store wipes out the stop, it still sees the flag and leaves. In the opposite
// order a job could slip through and run to its end.
void StopBatch() {
    stopping.store(true);
    for (ConversionControl& control : slotControls) control.state.store(CONVERSION_STOP);
}

bool BatchStopped() { return stopping.load(); }

void RunBatch(const std::vector<FileJob>& jobs, const BatchOptions& options, ProgressBoard& board,
              const std::function<void(const FileJob&, const FileResult&)>& onResult) {
    // Never more threads than jobs or slots: 8 asked for with 3 jobs give 3. An empty list still
    // gives 1, which finds nothing to do.
    const std::size_t threads = std::max<std::size_t>(1, std::min<std::size_t>({options.threads, MAX_BATCH_THREADS, jobs.size()}));
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    const auto work = [&](std::size_t slot) {
        ConversionControl& control = slotControls[slot];
        // The receiver refers to the caller's board, so it must be unregistered before RunBatch
        // returns.
        control.notifyWindow = RegisterMessageReceiver([&board, slot](std::uint32_t message, std::uintptr_t kind, std::intptr_t value) {
            if (message == WM_WORKER_NOTIFY && kind == NOTIFY_PROGRESS) board.Update(slot, value);
        });
        // fetch_add gives each job to exactly one worker. Jobs not yet taken when a stop comes are
        // not passed to onResult, so they are missing from its counts.
        for (std::size_t j; !stopping.load() && (j = next.fetch_add(1)) < jobs.size();) {
            control.state.store(CONVERSION_RUNNING);
            if (stopping.load()) break;  // a stop that came before the store above
            const FileResult result = Convert(jobs[j], options, control, slot, board);
            // Lets the callback change shared counters without a lock of its own; a slow callback
            // holds up other workers that have finished a job.
            const std::lock_guard lock(reporting);
            onResult(jobs[j], result);
        }
        UnregisterMessageReceiver(control.notifyWindow);
    };
    std::vector<std::thread> pool;
    for (std::size_t slot = 1; slot < threads; ++slot) pool.emplace_back(work, slot);
    // The calling thread works as slot 0, so a single job at a time needs no extra thread.
    work(0);
    // The workers use local variables of this function by reference, so all must end before it
    // returns.
    for (std::thread& thread : pool) thread.join();
}

}  // namespace quillon

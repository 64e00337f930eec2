/*
 * Drives the conversions as a chain. StartNextJob takes the first waiting row, fills the shared
 * control and starts a worker; the worker's messages return through OnWorkerNotify, and its end
 * frees the slot, sets the row's status and usually starts the next job. Pause and Stop only write
 * the control's state, so a stopped job counts as running until its end message arrives.
 */
#include "ui/jobs/conversion_scheduler.h"

#include <charconv>

#include "convert/output_naming.h"
#include "platform/window_messages.h"
#include "ui/jobs/chosen_paths.h"

namespace quillon {
namespace {

// One decimal and a point whatever the user's locale: printf would follow LC_NUMERIC ("45,5%").
std::u16string PercentText(std::intptr_t permille) {
    char text[32];
    // One unit is held back for the percent sign. For example, 455 permille becomes 45.5 and then
    // "45.5%".
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, double(permille) / 10.0,
                                            std::chars_format::fixed, 1);
    if (error != std::errc{}) return u"%";
    *end = '%';
    return std::u16string(text, end + 1);
}

}  // namespace

ConversionScheduler::ConversionScheduler(JobList& jobs, ConversionControl& control, WindowHandle mainWindow,
                                         Dialogs& dialogs, OutputFolderField& outputFolder,
                                         ProgressDisplay& progressBar, WorkerStarter startWorker)
    : jobs_(jobs),
      control_(control),
      mainWindow_(mainWindow),
      dialogs_(dialogs),
      outputFolder_(outputFolder),
      progressBar_(progressBar),
      startWorker_(std::move(startWorker)) {
    jobs_.SetRemovalObserver([this](const JobRecord* record) {
        // Without this, a later record placed at the same address could be taken for the running
        // job.
        if (record == runningJob_) runningJob_ = nullptr;
    });
}

// The observer captures this, so it must be taken out before the scheduler goes. The job list has
// to outlive the scheduler.
ConversionScheduler::~ConversionScheduler() { jobs_.SetRemovalObserver(nullptr); }

void ConversionScheduler::ChooseOutputFolder() {
    const std::optional<std::u16string> folder = dialogs_.BrowseForFolder(
        {.owner = NO_WINDOW, .title = u"选择输出文件保存路径", .flags = BIF_EDITBOX | BIF_RETURNFSANCESTORS});
    if (!folder || folder->empty()) return;
    outputFolder_.SetText(FolderWithSeparator(*folder));
}

void ConversionScheduler::StartNextJob() {
    // There is one ConversionControl: a second worker would read it while it changes.
    if (workerRunning_ || shutDown_) return;
    for (int row = 0; row < jobs_.GetCount(); ++row) {
        JobRecord* record = jobs_.RecordAt(row);
        if (record->status != JOB_WAITING) continue;
        const std::u16string_view input = PathOf(*record);
        // The folder is read at each start, so a change made during a job applies from the next
        // one.
        const std::u16string output = OutputPathFor(input, outputFolder_.GetText());
        // Paths the control cannot take fail this job alone, and the search moves on to the next
        // row.
        if (!SetConversionPath(control_.inputPath, input) || !SetConversionPath(control_.outputPath, output)) {
            jobs_.SetStatus(row, JOB_FAILED);
            continue;
        }
        jobs_.SetStatus(row, JOB_CONVERTING);
        runningJob_ = record;
        control_.notifyWindow = mainWindow_;
        // Also clears a stop left from the job before. The control must be complete before the
        // worker starts, and workerRunning_ must be set by then, or an early end message would be
        // ignored.
        control_.state.store(CONVERSION_RUNNING);
        workerRunning_ = true;
        startWorker_(&control_);
        return;
    }
    dialogs_.ShowMessageBox(mainWindow_, u"列表文件转码结束......", u"提示", MB_OK);
}

void ConversionScheduler::Pause() {
    const std::int32_t state = control_.state.load();
    if (state == CONVERSION_PAUSED) control_.state.store(CONVERSION_RUNNING);
    else if (state == CONVERSION_RUNNING) control_.state.store(CONVERSION_PAUSED);
}

void ConversionScheduler::Stop() { control_.state.store(CONVERSION_STOP); }

void ConversionScheduler::Shutdown() {
    shutDown_ = true;
    Stop();
}

void ConversionScheduler::OnWorkerNotify(std::uintptr_t kind, std::intptr_t value) {
    if (kind == NOTIFY_PROGRESS) OnProgress(value);
    else if (kind == NOTIFY_JOB_END) OnJobEnd(value);
}

int ConversionScheduler::RunningRow() const { return runningJob_ ? jobs_.RowOf(runningJob_) : -1; }

void ConversionScheduler::OnProgress(std::intptr_t permille) {
    progressBar_.SetValue(int(permille));
    progressBar_.SetText(PercentText(permille));
}

void ConversionScheduler::OnJobEnd(std::intptr_t outcome) {
    // An end that no started worker owes, or an outcome no worker gives, changes nothing.
    if (!workerRunning_ || outcome < JOB_OUTCOME_FINISHED || outcome > JOB_OUTCOME_FAILED) return;
    // Must be cleared before StartNextJob below, which returns at once while it is set.
    workerRunning_ = false;
    // Indexed by the outcome itself, so the order here must match the JOB_OUTCOME values. A
    // stopped job waits again and can be started later.
    constexpr JobStatus STATUS_AFTER[] = {JOB_DONE, JOB_WAITING, JOB_FAILED};
    // The job's row may have been deleted meanwhile; then no row changes.
    const int row = RunningRow();
    if (row >= 0) jobs_.SetStatus(row, STATUS_AFTER[outcome]);
    // A failure does not halt the list; a stop does. After Shutdown the call starts nothing.
    if (outcome != JOB_OUTCOME_STOPPED) StartNextJob();
}

}  // namespace quillon

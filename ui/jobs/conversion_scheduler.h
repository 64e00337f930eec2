#pragma once
// Runs the waiting jobs of the job list one after another, one conversion
// worker at a time, and follows each worker through its WM_WORKER_NOTIFY
// messages. UI thread only.
#include <cstdint>
#include <functional>

#include "convert/conversion_control.h"
#include "convert/conversion_worker.h"
#include "platform/dialogs.h"
#include "ui/jobs/job_list.h"
#include "ui/jobs/scheduler_controls.h"

namespace quillon {

// Starts a worker on the filled control; it must post NOTIFY_JOB_END to
// control->notifyWindow exactly once, as its last use of the control.
using WorkerStarter = std::function<void(ConversionControl* control)>;

class ConversionScheduler {
public:
    // mainWindow receives the workers' messages and owns the end-of-list box.
    ConversionScheduler(JobList& jobs, ConversionControl& control, WindowHandle mainWindow, Dialogs& dialogs,
                        OutputFolderField& outputFolder, ProgressDisplay& progressBar,
                        WorkerStarter startWorker = StartConversionThread);
    ~ConversionScheduler();
    ConversionScheduler(const ConversionScheduler&) = delete;
    ConversionScheduler& operator=(const ConversionScheduler&) = delete;

    void ChooseOutputFolder();
    // Starts the first waiting job, or says that none is left. Does nothing
    // while a worker runs.
    void StartNextJob();
    // Swaps running and paused; a stop stays a stop.
    void Pause();
    void Stop();
    // Stops the running job and starts no other: the program is ending.
    void Shutdown();
    // NOTIFY_PROGRESS and NOTIFY_JOB_END; other kinds are not the scheduler's.
    void OnWorkerNotify(std::uintptr_t kind, std::intptr_t value);

    // From the start of a worker until its NOTIFY_JOB_END has been handled.
    bool IsWorkerRunning() const { return workerRunning_; }
    // The row of the job started last; -1 before any start or once its row is gone.
    int RunningRow() const;

private:
    void OnProgress(std::intptr_t permille);
    void OnJobEnd(std::intptr_t outcome);

    JobList& jobs_;
    ConversionControl& control_;
    WindowHandle mainWindow_;
    Dialogs& dialogs_;
    OutputFolderField& outputFolder_;
    ProgressDisplay& progressBar_;
    WorkerStarter startWorker_;
    // Tracked by its record, not its row index: rows above it may be deleted.
    const JobRecord* runningJob_ = nullptr;
    bool workerRunning_ = false;
    bool shutDown_ = false;
};

}  // namespace quillon

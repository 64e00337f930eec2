#pragma once
// The job list: the records behind the rows of a JobListView, added from the
// open-file dialog or a drop, removed, reset, and shown through GetItemText.
// UI thread only.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dialogs.h"
#include "ui/jobs/job_list_view.h"
#include "ui/jobs/job_record.h"

namespace quillon {

class JobList {
public:
    // owner: the window that owns the open-file dialog.
    JobList(JobListView& view, Dialogs& dialogs, WindowHandle owner);
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    // Appends a waiting job. A path that does not fit a record is refused
    // (false), never cut: a cut path names another file.
    bool AddJob(std::u16string_view path);
    void AddFilesFromDialog();
    // Adds the names that end exactly in "bhd" or "BHD", in their order.
    void OnDropFiles(std::span<const std::u16string> names);
    void ClearJobs();
    void DeleteSelectedJob();
    void ResetJobs();
    // The text of one cell: column 0 the path, column 1 the status.
    std::u16string GetItemText(int index, int column) const;

    int GetCount() const { return view_.GetCount(); }
    JobRecord* RecordAt(int row) const;
    // -1 when the record is no longer in the list.
    int RowOf(const JobRecord* record) const;
    // Sets the status of the row's record and repaints the row.
    void SetStatus(int row, JobStatus status);

    // Told of each record just before it is freed, so nobody keeps its address.
    void SetRemovalObserver(std::function<void(const JobRecord*)> observer) { removalObserver_ = std::move(observer); }

private:
    void RemoveRow(int row);

    JobListView& view_;
    Dialogs& dialogs_;
    WindowHandle owner_;
    // Rows point at records by their tags; the records are owned here, so those
    // still listed are freed with the list whatever becomes of the view.
    std::unordered_map<const JobRecord*, std::unique_ptr<JobRecord>> records_;
    std::function<void(const JobRecord*)> removalObserver_;
};

}  // namespace quillon

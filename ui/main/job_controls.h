#pragma once
// The main window's job machinery on its toolkit controls: the list, the
// output folder edit and the progress bar seen through the small interfaces
// of the job logic, and the job list and scheduler that drive them.
#include "convert/conversion_control.h"
#include "toolkit/toolkit.h"
#include "ui/jobs/conversion_scheduler.h"
#include "ui/jobs/job_list.h"

namespace quillon {

// Each row is a text row whose tag is its JobRecord; its cells come from the list's text callback.
class ListControlView : public JobListView {
public:
    explicit ListControlView(CListUI& list) : list_(list) {}
    int GetCount() const override { return list_.GetCount(); }
    std::uintptr_t GetRowTag(int row) const override;
    void AddRow(std::uintptr_t tag) override;
    void RemoveAt(int row) override { list_.RemoveAt(row); }
    int GetCurSel() const override { return list_.GetCurSel(); }
    void Invalidate(int row) override { list_.InvalidateRow(row); }

private:
    CListUI& list_;
};

class EditFolderField : public OutputFolderField {
public:
    explicit EditFolderField(CControlUI& edit) : edit_(edit) {}
    std::u16string GetText() const override { return edit_.GetText(); }
    void SetText(std::u16string_view text) override { edit_.SetText(text); }

private:
    CControlUI& edit_;
};

class ProgressBarDisplay : public ProgressDisplay {
public:
    explicit ProgressBarDisplay(CProgressUI& bar) : bar_(bar) {}
    void SetValue(int value) override { bar_.SetValue(value); }
    void SetText(std::u16string_view text) override { bar_.SetText(text); }

private:
    CProgressUI& bar_;
};

struct JobControls {
    JobControls(CListUI& list, CControlUI& outputFolderEdit, CProgressUI& progressBar, WindowHandle mainWindow,
                Dialogs& dialogs, WorkerStarter startWorker)
        : listView(list),
          folderField(outputFolderEdit),
          progress(progressBar),
          jobs(listView, dialogs, mainWindow),
          scheduler(jobs, control, mainWindow, dialogs, folderField, progress, std::move(startWorker)) {}

    ListControlView listView;
    EditFolderField folderField;
    ProgressBarDisplay progress;
    JobList jobs;
    // The worker reads it until it has posted its end: it lives as long as the scheduler.
    ConversionControl control;
    ConversionScheduler scheduler;
};

}  // namespace quillon

/*
 * Keeps two structures in step: the view's rows, each tagged with a record's address, and the map
 * that owns those records. AddJob and RemoveRow are where both change, and the dialog, drop, clear
 * and delete paths go through them. Lookups start from a row's tag, so a row must not outlive its
 * record.
 */
#include "ui/jobs/job_list.h"

#include <algorithm>

#include "ui/jobs/chosen_paths.h"

namespace quillon {
namespace {

constexpr std::size_t OPEN_FILE_BUFFER_UNITS = 20800;

// Exactly "bhd" or "BHD": a mixed-case ending is not taken, and no dot is needed.
bool EndsInBhd(std::u16string_view name) { return name.ends_with(u"bhd") || name.ends_with(u"BHD"); }

}  // namespace

JobList::JobList(JobListView& view, Dialogs& dialogs, WindowHandle owner)
    : view_(view), dialogs_(dialogs), owner_(owner) {}

bool JobList::AddJob(std::u16string_view path) {
    // A path of exactly JOB_PATH_CAPACITY units is refused too, which leaves a unit for an ending
    // zero. A zero inside the path would make it end early.
    if (path.size() >= JOB_PATH_CAPACITY || path.find(u'\0') != std::u16string_view::npos) return false;
    auto record = std::make_unique<JobRecord>();
    std::copy(path.begin(), path.end(), record->path);
    JobRecord* row = record.get();
    // The map owns the record before the row appears, so a view that asks for text during AddRow
    // finds it alive.
    records_.emplace(row, std::move(record));
    view_.AddRow(reinterpret_cast<std::uintptr_t>(row));
    return true;
}

void JobList::AddFilesFromDialog() {
    const OpenFileRequest request{
        .owner = owner_,
        .filterText = u"BHD文件(*.bhd)",
        .filterPattern = u"*.bhd",
        .bufferUnits = OPEN_FILE_BUFFER_UNITS,
        .title = u"打开文件",
        .defaultExtension = u"",
        .flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT,
    };
    const std::optional<OpenFileAnswer> answer = dialogs_.OpenFiles(request);
    if (!answer) return;
    // A joined path too long for a record is skipped; the other names are still added.
    for (const std::u16string& path : ChosenPaths(*answer)) AddJob(path);
}

void JobList::OnDropFiles(std::span<const std::u16string> names) {
    for (const std::u16string& name : names)
        if (EndsInBhd(name)) AddJob(name);
}

void JobList::ClearJobs() {
    // Goes from the last row up, because a removal shifts the rows below it. Counting upwards over
    // three rows would remove the first and third and miss the second.
    for (int row = view_.GetCount() - 1; row >= 0; --row) RemoveRow(row);
}

void JobList::DeleteSelectedJob() {
    const int selected = view_.GetCurSel();
    // The range check also covers a selection of -1.
    if (selected >= 0 && selected < view_.GetCount()) RemoveRow(selected);
}

void JobList::ResetJobs() {
    for (int row = 0; row < view_.GetCount(); ++row) SetStatus(row, JOB_WAITING);
}

std::u16string JobList::GetItemText(int index, int column) const {
    const JobRecord* record = RecordAt(index);
    if (!record) return {};
    if (column == 0) return std::u16string(PathOf(*record));
    if (column == 1) return std::u16string(StatusText(record->status));
    return {};
}

JobRecord* JobList::RecordAt(int row) const {
    if (row < 0 || row >= view_.GetCount()) return nullptr;
    return reinterpret_cast<JobRecord*>(view_.GetRowTag(row));
}

int JobList::RowOf(const JobRecord* record) const {
    for (int row = 0; row < view_.GetCount(); ++row)
        if (RecordAt(row) == record) return row;
    return -1;
}

void JobList::SetStatus(int row, JobStatus status) {
    JobRecord* record = RecordAt(row);
    if (!record) return;
    record->status = status;
    view_.Invalidate(row);
}

void JobList::RemoveRow(int row) {
    // The extracted node keeps the record alive until this function returns, so the observer still
    // receives a valid address. By then the row is gone, and RowOf answers -1 for that record.
    auto owned = records_.extract(RecordAt(row));
    // The row goes first, so a repaint while it is removed never reads a freed record.
    view_.RemoveAt(row);
    if (!owned.empty() && removalObserver_) removalObserver_(owned.key());
}

}  // namespace quillon

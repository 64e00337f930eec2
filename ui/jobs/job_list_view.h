#pragma once
// The list control that shows the jobs, reduced to what the job logic asks of
// it. Each row carries a tag, the address of its JobRecord; the row holds no
// text of its own and asks JobList::GetItemText while it draws.
#include <cstdint>

namespace quillon {

class JobListView {
public:
    virtual ~JobListView() = default;

    virtual int GetCount() const = 0;
    virtual std::uintptr_t GetRowTag(int row) const = 0;
    // Appends a row as the last one.
    virtual void AddRow(std::uintptr_t tag) = 0;
    // Later rows move up by one.
    virtual void RemoveAt(int row) = 0;
    // Negative when no row is selected.
    virtual int GetCurSel() const = 0;
    // Repaints the row, so its cells are asked for again.
    virtual void Invalidate(int row) = 0;
};

}  // namespace quillon

#include "ui/main/job_controls.h"

namespace quillon {

std::uintptr_t ListControlView::GetRowTag(int row) const {
    const CControlUI* item = list_.GetItemAt(row);
    return item ? item->GetTag() : 0;
}

void ListControlView::AddRow(std::uintptr_t tag) {
    auto* row = new CListTextElementUI;
    row->SetTag(tag);
    // The cell may show the path shortened; hovering the row shows all of it.
    if (const auto* record = reinterpret_cast<const JobRecord*>(tag)) row->SetToolTip(PathOf(*record));
    list_.Add(row);
}

}  // namespace quillon

#pragma once
// Stand-ins for the main window's list, controls and dialogs, so the job logic
// runs without a GUI and every dialog is answered by the test.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "ui/jobs/job_list.h"
#include "ui/jobs/job_list_view.h"
#include "ui/jobs/scheduler_controls.h"

namespace quillon::testing {

class VectorJobListView : public JobListView {
public:
    int GetCount() const override { return int(tags.size()); }
    std::uintptr_t GetRowTag(int row) const override { return tags.at(std::size_t(row)); }
    void AddRow(std::uintptr_t tag) override { tags.push_back(tag); }
    void RemoveAt(int row) override;
    int GetCurSel() const override { return selection; }
    void Invalidate(int row) override { repainted.push_back(row); }

    std::vector<std::uintptr_t> tags;
    int selection = -1;
    std::vector<int> repainted;
};

struct MessageBoxShown {
    WindowHandle owner;
    std::u16string text;
    std::u16string caption;
    std::uint32_t type;
};

class ScriptedDialogs : public Dialogs {
public:
    std::optional<OpenFileAnswer> OpenFiles(const OpenFileRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    std::int32_t ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                std::uint32_t type) override;

    std::deque<std::optional<OpenFileAnswer>> openAnswers;  // empty: cancelled
    std::deque<std::optional<std::u16string>> folderAnswers;
    std::vector<OpenFileRequest> openRequests;
    std::vector<FolderRequest> folderRequests;
    std::vector<MessageBoxShown> messageBoxes;
    // What the user does while a message box is open, before closing it.
    std::function<void()> whileMessageBoxOpen;
};

class FolderFieldStub : public OutputFolderField {
public:
    std::u16string GetText() const override { return text; }
    void SetText(std::u16string_view newText) override { text = newText; }
    std::u16string text;
};

class ProgressStub : public ProgressDisplay {
public:
    void SetValue(int newValue) override { value = newValue; }
    void SetText(std::u16string_view newText) override { text = newText; }
    int value = 0;
    std::u16string text = u"0.0%";
};

std::vector<JobStatus> Statuses(const JobList& jobs);
std::vector<std::u16string> Paths(const JobList& jobs);

// A text of n units that ends in the given suffix.
std::u16string PathOfLength(std::size_t units, std::u16string_view prefix, std::u16string_view suffix);

}  // namespace quillon::testing

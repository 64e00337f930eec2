/*
 * Lets a test script the user's side of the job logic and inspect the outcome. Each dialog call
 * logs its request first, then takes the next queued answer; an empty queue returns nullopt, the
 * same as a queued cancel. Statuses and Paths flatten a job list into vectors in row order, ready
 * for one comparison.
 */
#include "tests/ui/job_test_doubles.h"

#include <stdexcept>

namespace quillon::testing {

void VectorJobListView::RemoveAt(int row) {
    // The row must exist, since erasing at end() is undefined. With selection 3, removing row 1
    // leaves 2.
    tags.erase(tags.begin() + row);
    // The toolkit drops a selection whose row is gone.
    if (selection == row) selection = -1;
    else if (selection > row) --selection;
}

std::optional<OpenFileAnswer> ScriptedDialogs::OpenFiles(const OpenFileRequest& request) {
    openRequests.push_back(request);
    if (openAnswers.empty()) return std::nullopt;
    auto answer = std::move(openAnswers.front());
    openAnswers.pop_front();
    return answer;
}

std::optional<std::u16string> ScriptedDialogs::BrowseForFolder(const FolderRequest& request) {
    folderRequests.push_back(request);
    if (folderAnswers.empty()) return std::nullopt;
    auto answer = std::move(folderAnswers.front());
    folderAnswers.pop_front();
    return answer;
}

std::int32_t ScriptedDialogs::ShowMessageBox(WindowHandle owner, std::u16string_view text,
                                             std::u16string_view caption, std::uint32_t type) {
    messageBoxes.push_back({owner, std::u16string(text), std::u16string(caption), type});
    // Runs after the box is recorded, so the callback can already inspect it in messageBoxes.
    if (whileMessageBoxOpen) whileMessageBoxOpen();
    return IDOK;
}

std::vector<JobStatus> Statuses(const JobList& jobs) {
    std::vector<JobStatus> statuses;
    for (int row = 0; row < jobs.GetCount(); ++row) statuses.push_back(jobs.RecordAt(row)->status);
    return statuses;
}

std::vector<std::u16string> Paths(const JobList& jobs) {
    std::vector<std::u16string> paths;
    for (int row = 0; row < jobs.GetCount(); ++row) paths.push_back(jobs.GetItemText(row, 0));
    return paths;
}

std::u16string PathOfLength(std::size_t units, std::u16string_view prefix, std::u16string_view suffix) {
    // Checked before the unsigned subtraction below, which would otherwise wrap to a huge count.
    if (prefix.size() + suffix.size() > units) throw std::invalid_argument("prefix and suffix too long");
    std::u16string path(prefix);
    path.append(units - prefix.size() - suffix.size(), u'n');
    path += suffix;
    return path;
}

}  // namespace quillon::testing

/*
 * Splits the dialog's zero-separated buffer into full paths, with fileOffset marking where the
 * first name starts.
 */
#include "ui/jobs/chosen_paths.h"

#include <algorithm>
#include <filesystem>

namespace quillon {
namespace {

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

std::u16string FolderWithSeparator(std::u16string folder) {
    if (!folder.empty() && IsSeparator(folder.back())) return folder;
    const std::size_t last = folder.find_last_of(u"\\/");
    folder += last != std::u16string::npos ? folder[last] : char16_t(std::filesystem::path::preferred_separator);
    return folder;
}

std::vector<std::u16string> ChosenPaths(const OpenFileAnswer& answer) {
    const std::u16string& buffer = answer.buffer;
    const std::size_t offset = answer.fileOffset;
    if (offset == 0 || offset >= buffer.size()) return {};

    // With one file the unit before its name is the separator of its own path.
    std::u16string folder = buffer.substr(0, offset - 1);
    // For "C:\dir\a.bhd" the offset is 7, so the folder is "C:\dir" plus its own separator. With
    // several names a zero stands there instead, and FolderWithSeparator adds what is missing.
    if (IsSeparator(buffer[offset - 1])) folder += buffer[offset - 1];
    folder = FolderWithSeparator(std::move(folder));

    std::vector<std::u16string> paths;
    for (std::size_t start = offset; start < buffer.size();) {
        const std::size_t end = std::min(buffer.find(u'\0', start), buffer.size());
        // Two zeros in a row mean an empty name, which ends the list.
        if (end == start) break;
        paths.push_back(folder + buffer.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}  // namespace quillon

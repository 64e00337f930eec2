#include "packaging/windows/path_entry/path_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quillon::installer {
namespace {

constexpr wchar_t SEPARATOR = L';';

// Windows compares file names without regard to case, and a folder with or
// without its final backslash, quoted or not, is the same folder.
std::wstring Normalised(std::wstring_view entry) {
    if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"') entry = entry.substr(1, entry.size() - 2);
    while (!entry.empty() && (entry.back() == L'\\' || entry.back() == L'/')) entry.remove_suffix(1);
    std::wstring folded(entry);
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return folded;
}

// Split at each separator outside double quotes, as Windows reads a PATH.
std::vector<std::wstring_view> Entries(std::wstring_view path) {
    std::vector<std::wstring_view> entries;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == L'"') quoted = !quoted;
        if (path[i] == SEPARATOR && !quoted) {
            entries.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    entries.push_back(path.substr(start));
    return entries;
}

bool Names(std::wstring_view entry, const std::wstring& folder) {
    return !entry.empty() && Normalised(entry) == Normalised(folder);
}

}  // namespace

std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder) {
    const auto entries = Entries(path);
    if (std::any_of(entries.begin(), entries.end(), [&](std::wstring_view e) { return Names(e, folder); })) return path;
    // A folder whose name holds the separator is one entry only when quoted.
    const std::wstring entry = folder.find(SEPARATOR) == std::wstring::npos ? folder : L'"' + folder + L'"';
    // Always a separator of our own, even after a final one: taking the entry
    // out again then gives back the value exactly as it was.
    return path.empty() ? entry : path + SEPARATOR + entry;
}

std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& folder) {
    std::wstring kept;
    bool first = true;
    for (std::wstring_view entry : Entries(path)) {
        if (Names(entry, folder)) continue;
        if (!first) kept += SEPARATOR;
        kept += entry;
        first = false;
    }
    return kept;
}

}  // namespace quillon::installer

// A PATH value as a list of folders: adding one folder and taking it out again
// without touching any other entry, whatever the length of the value.
#pragma once

#include <string>

namespace quillon::installer {

// `path` with `folder` as its last entry; `path` itself when an entry names it already.
std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder);

// `path` without the entries that name `folder`; the others keep their text and order.
std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& folder);

}  // namespace quillon::installer

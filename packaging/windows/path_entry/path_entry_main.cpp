// path_entry add|remove user|machine FOLDER
// Adds FOLDER to the PATH of the user or of the machine, or takes it out again,
// for the installer: its own string functions would cut a PATH longer than 1023
// characters. Exit status 0 when the PATH holds what was asked, 1 otherwise.
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

#include "packaging/windows/path_entry/path_list.h"

namespace {

struct PathValue {
    std::wstring text;
    DWORD type = REG_EXPAND_SZ;  // what Windows itself gives a PATH that holds %VARIABLES%
};

class RegistryKey {
public:
    RegistryKey(HKEY root, const wchar_t* name) {
        if (RegOpenKeyExW(root, name, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The whole value however long, or nothing when it cannot be read; a missing value is empty.
std::optional<PathValue> ReadPath(HKEY key) {
    PathValue value;
    for (;;) {
        DWORD bytes = DWORD(value.text.size() * sizeof(wchar_t));
        DWORD type = 0;
        const LONG result = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(value.text.data()), &bytes);
        if (result == ERROR_FILE_NOT_FOUND) return PathValue{};
        if (result == ERROR_MORE_DATA || (result == ERROR_SUCCESS && value.text.empty() && bytes > 0)) {
            value.text.resize(bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
        value.type = type;
        value.text.resize(bytes / sizeof(wchar_t));
        while (!value.text.empty() && value.text.back() == L'\0') value.text.pop_back();
        return value;
    }
}

bool WritePath(HKEY key, const PathValue& value) {
    if (value.text.empty()) {
        const LONG result = RegDeleteValueW(key, L"Path");
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    const DWORD bytes = DWORD((value.text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, L"Path", 0, value.type, reinterpret_cast<const BYTE*>(value.text.c_str()), bytes) ==
           ERROR_SUCCESS;
}

int Usage() {
    std::fwprintf(stderr, L"usage: path_entry add|remove user|machine FOLDER\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return Usage();
    const std::wstring action = argv[1], scope = argv[2], folder = argv[3];
    if ((action != L"add" && action != L"remove") || (scope != L"user" && scope != L"machine") || folder.empty())
        return Usage();
    const RegistryKey key = scope == L"user"
                                ? RegistryKey(HKEY_CURRENT_USER, L"Environment")
                                : RegistryKey(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment");
    if (!key.get()) {
        std::fwprintf(stderr, L"path_entry: cannot open the %ls environment\n", scope.c_str());
        return 1;
    }
    std::optional<PathValue> value = ReadPath(key.get());
    if (!value) {
        std::fwprintf(stderr, L"path_entry: cannot read the %ls PATH\n", scope.c_str());
        return 1;
    }
    const std::wstring before = value->text;
    value->text = action == L"add" ? quillon::installer::WithPathEntry(before, folder)
                                   : quillon::installer::WithoutPathEntry(before, folder);
    if (value->text == before) return 0;
    if (!WritePath(key.get(), *value)) {
        std::fwprintf(stderr, L"path_entry: cannot write the %ls PATH\n", scope.c_str());
        return 1;
    }
    // Programs started from now on (Explorer's included) see the new PATH.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG,
                        5000, &ignored);
    return 0;
}

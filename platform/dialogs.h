#pragma once
// Common dialogs and message boxes behind an interface of our own, so the code
// that asks needs no GUI library and tests can answer in place of a person.
// Flag values are those of the Win32 API, so callers read like their Windows
// counterparts on every platform.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/message_post.h"

namespace quillon {

// Where <windows.h> came first, its macros of the same names and values stand in.
// Open-file dialog flags.
#ifndef OFN_ALLOWMULTISELECT
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr std::uint32_t OFN_EXPLORER = 0x00080000;
#endif

// Folder browser flags.
#ifndef BIF_RETURNFSANCESTORS
inline constexpr std::uint32_t BIF_RETURNFSANCESTORS = 0x0008;
inline constexpr std::uint32_t BIF_EDITBOX = 0x0010;
#endif

// Message box buttons, and the answer of a box with an OK button.
#ifndef MB_OK
inline constexpr std::uint32_t MB_OK = 0x0000;
inline constexpr std::int32_t IDOK = 1;
#endif

struct OpenFileRequest {
    WindowHandle owner = NO_WINDOW;
    std::u16string filterText;     // what the filter list shows
    std::u16string filterPattern;  // which names it lets through
    std::size_t bufferUnits = 0;   // room for the answer, every terminator included
    std::u16string title;
    std::u16string defaultExtension;
    std::uint32_t flags = 0;
};

// The chosen names laid out as the Windows dialog returns them. One file: its
// full path, fileOffset at its name. Several: the folder, a zero, each name
// followed by a zero, then one more zero; fileOffset at the first name.
struct OpenFileAnswer {
    std::u16string buffer;
    std::size_t fileOffset = 0;
};

struct FolderRequest {
    WindowHandle owner = NO_WINDOW;
    std::u16string title;
    std::uint32_t flags = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Nothing when cancelled, failed, or when the answer would not fit
    // request.bufferUnits.
    virtual std::optional<OpenFileAnswer> OpenFiles(const OpenFileRequest& request) = 0;

    // The chosen folder's file-system path; nothing when cancelled or when the
    // chosen item has no such path.
    virtual std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) = 0;

    // Modal; returns the button that closed the box (IDOK for MB_OK).
    virtual std::int32_t ShowMessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                                        std::uint32_t type) = 0;
};

// Lays out full paths chosen in one folder as OpenFileAnswer, for dialog
// implementations whose toolkit returns a list of paths. Nothing when the list
// is empty, the paths do not share one folder, or the answer would need more
// than bufferUnits.
std::optional<OpenFileAnswer> LayOutOpenFileAnswer(std::span<const std::u16string> paths, std::size_t bufferUnits);

}  // namespace quillon

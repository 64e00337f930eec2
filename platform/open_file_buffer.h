#pragma once
// The texts a Windows open-file dialog takes and gives back, as plain functions
// so that every platform's tests can hold them to the dialog's rules.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace quillon {

// The dialog's filter list for one filter: its text, a zero, its pattern, a
// zero, and the zero that ends the list.
std::u16string OpenFileFilterList(const OpenFileRequest& request);

// The answer in a buffer the dialog filled, fileOffset as it set it: one full
// path and its zero, or (the unit before fileOffset a zero) the folder, each
// name and its zero, and the closing zero. Nothing when the buffer does not
// hold that shape.
std::optional<OpenFileAnswer> ReadOpenFileBuffer(std::u16string_view buffer, std::size_t fileOffset);

}  // namespace quillon

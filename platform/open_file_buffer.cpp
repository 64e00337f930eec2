/*
 * Builds the zero-separated filter list for the dialog's input and checks its filled buffer on the
 * way out, cutting the answer just after its last needed zero.
 */
#include "platform/open_file_buffer.h"

namespace quillon {

std::u16string OpenFileFilterList(const OpenFileRequest& request) {
    std::u16string list = request.filterText;
    list += u'\0';
    list += request.filterPattern;
    list += u'\0';
    list += u'\0';
    return list;
}

std::optional<OpenFileAnswer> ReadOpenFileBuffer(std::u16string_view buffer, std::size_t fileOffset) {
    // Offset 0 would leave no unit before the name to look at below.
    if (fileOffset == 0 || fileOffset >= buffer.size()) return std::nullopt;
    if (buffer[fileOffset - 1] != u'\0') {
        const std::size_t end = buffer.find(u'\0');
        // A first zero at or before fileOffset means the name is empty or cut off from its folder.
        if (end == std::u16string_view::npos || end <= fileOffset) return std::nullopt;
        return OpenFileAnswer{std::u16string(buffer.substr(0, end + 1)), fileOffset};
    }
    // Several names: the folder's zero stands just before the first name.
    if (buffer.find(u'\0') != fileOffset - 1 || buffer[fileOffset] == u'\0') return std::nullopt;
    const std::size_t end = buffer.find(std::u16string_view(u"\0\0", 2), fileOffset);
    if (end == std::u16string_view::npos) return std::nullopt;
    return OpenFileAnswer{std::u16string(buffer.substr(0, end + 2)), fileOffset};
}

}  // namespace quillon

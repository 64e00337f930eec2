/*
 * Answers queries about dropped files in the style of the Win32 calls; once a drop is finished its
 * count is 0, so further name queries return 0 too.
 */
#include "toolkit/window/drop_files.h"

#include <algorithm>

namespace quillon {

std::uint32_t DragQueryFile(HDROP drop, std::uint32_t index, char16_t* buffer, std::uint32_t size) {
    if (!drop) return 0;
    if (index == DROP_QUERY_COUNT) return drop->Count();
    if (index >= drop->Count()) return 0;
    const std::u16string& name = drop->Name(index);
    if (!buffer) return static_cast<std::uint32_t>(name.size());
    if (size == 0) return 0;
    // One unit is kept for the terminator: with size 4, a name of 10 units is cut to 3 and the
    // result is 3.
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::copy_n(name.data(), copied, buffer);
    buffer[copied] = u'\0';
    return static_cast<std::uint32_t>(copied);
}

void DragFinish(HDROP drop) {
    if (drop) drop->Finish();
}

}  // namespace quillon

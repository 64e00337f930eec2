#pragma once
// The files dropped on a window, as WM_DROPFILES hands them over in wParam.
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

class DropFiles {
public:
    explicit DropFiles(std::vector<std::u16string> names) : m_names(std::move(names)) {}
    std::uint32_t Count() const { return m_finished ? 0 : static_cast<std::uint32_t>(m_names.size()); }
    const std::u16string& Name(std::uint32_t index) const { return m_names[index]; }
    void Finish() { m_finished = true; }

private:
    std::vector<std::u16string> m_names;
    bool m_finished = false;
};

using HDROP = DropFiles*;

inline constexpr std::uint32_t DROP_QUERY_COUNT = 0xFFFFFFFF;

// With DROP_QUERY_COUNT: the number of names. With a null buffer: the length
// of name index. Otherwise copies at most size - 1 units of the name and a
// terminating zero, cutting longer names, and returns the units copied.
std::uint32_t DragQueryFile(HDROP drop, std::uint32_t index, char16_t* buffer, std::uint32_t size);

// Ends the use of the drop; the window host frees it after the message.
void DragFinish(HDROP drop);

}  // namespace quillon

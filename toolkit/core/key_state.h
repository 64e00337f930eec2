#pragma once
// The modifier keys as the key message being handled saw them, and the key
// data that travels in a key message's lParam.
#include <cstdint>

#include "toolkit/ui_types.h"

namespace quillon {

// Negative while the key (VK_SHIFT, VK_CONTROL, VK_MENU) was down when the
// key message being handled was made; 0 otherwise, and outside key messages.
std::int16_t GetKeyState(std::uintptr_t virtualKey);

// Bit 30 of a key message's lParam: the key was already down (auto-repeat).
inline bool IsKeyRepeat(LPARAM keyData) { return (static_cast<std::uint64_t>(keyData) >> 30) & 1u; }

// Sets the modifier state for the time a key message is handled.
class KeyStateScope {
public:
    KeyStateScope(bool shift, bool control, bool alt);
    ~KeyStateScope();
    KeyStateScope(const KeyStateScope&) = delete;
    KeyStateScope& operator=(const KeyStateScope&) = delete;

private:
    std::uint32_t m_previous;
};

}  // namespace quillon

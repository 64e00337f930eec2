/*
 * Keeps the modifier keys of the current key message as bits in one static variable. A
 * KeyStateScope sets them for its lifetime and GetKeyState reads them.
 */
#include "toolkit/core/key_state.h"

#include "platform/window_messages.h"

namespace quillon {
namespace {

constexpr std::uint32_t SHIFT_DOWN = 1;
constexpr std::uint32_t CONTROL_DOWN = 2;
constexpr std::uint32_t ALT_DOWN = 4;

// Key messages are handled on the UI thread only.
std::uint32_t& Modifiers() {
    static std::uint32_t modifiers = 0;
    return modifiers;
}

}  // namespace

std::int16_t GetKeyState(std::uintptr_t virtualKey) {
    std::uint32_t bit = 0;
    if (virtualKey == VK_SHIFT) bit = SHIFT_DOWN;
    if (virtualKey == VK_CONTROL) bit = CONTROL_DOWN;
    if (virtualKey == VK_MENU) bit = ALT_DOWN;
    // -0x8000 sets just the top bit of the 16-bit result, hence the negative value.
    return (Modifiers() & bit) ? std::int16_t(-0x8000) : std::int16_t(0);
}

KeyStateScope::KeyStateScope(bool shift, bool control, bool alt) : m_previous(Modifiers()) {
    Modifiers() = (shift ? SHIFT_DOWN : 0) | (control ? CONTROL_DOWN : 0) | (alt ? ALT_DOWN : 0);
}

// Going back to the saved state, not to 0, lets scopes nest.
KeyStateScope::~KeyStateScope() { Modifiers() = m_previous; }

}  // namespace quillon

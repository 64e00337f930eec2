#pragma once
// The MAC text the notice request carries: twelve upper-case hex digits of the
// first network adapter's hardware address.
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

inline constexpr int MAC_TEXT_LENGTH = 12;

struct AdapterRecord {
    bool loopback = false;
    std::vector<std::uint8_t> hardwareAddress;
};

// The system's adapters in the order it lists them; nullopt when the list
// cannot be read. One implementation per platform.
std::optional<std::vector<AdapterRecord>> ListNetworkAdapters();

// Writes the MAC text of the first adapter that is not loopback and has a
// 6-byte hardware address into text (room for 13 units, NUL included) and
// returns 1; returns 0 and leaves text alone when there is none.
int FormatAdapterMacText(const std::vector<AdapterRecord>& adapters, char16_t* text);

// FormatAdapterMacText over the system's adapters.
int GetAdapterMacText(char16_t* text);

}  // namespace quillon

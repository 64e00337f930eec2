/*
 * Turns the first suitable hardware address into text; an adapter list that cannot be read gives
 * 0, just like a list without a match.
 */
#include "notice/adapter_mac.h"

#include <algorithm>

namespace quillon {

int FormatAdapterMacText(const std::vector<AdapterRecord>& adapters, char16_t* text) {
    const auto adapter = std::find_if(adapters.begin(), adapters.end(), [](const AdapterRecord& record) {
        return !record.loopback && record.hardwareAddress.size() == 6;
    });
    if (adapter == adapters.end()) return 0;
    constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    // The high half of each byte comes first, so 0x3C becomes "3C".
    for (const std::uint8_t byte : adapter->hardwareAddress) {
        *text++ = static_cast<char16_t>(HEX_DIGITS[byte >> 4]);
        *text++ = static_cast<char16_t>(HEX_DIGITS[byte & 0xF]);
    }
    *text = u'\0';
    return 1;
}

int GetAdapterMacText(char16_t* text) {
    const auto adapters = ListNetworkAdapters();
    return adapters ? FormatAdapterMacText(*adapters, text) : 0;
}

}  // namespace quillon

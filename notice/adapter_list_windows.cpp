// Adapters from IP Helper; the list holds no loopback adapter.
#include <winsock2.h>
#include <iphlpapi.h>

#include <memory>

#include "notice/adapter_mac.h"

namespace quillon {

std::optional<std::vector<AdapterRecord>> ListNetworkAdapters() {
    ULONG size = sizeof(IP_ADAPTER_INFO);
    auto buffer = std::make_unique<std::uint8_t[]>(size);
    if (GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get()), &size) != ERROR_SUCCESS) {
        // Usually too small: the call wrote back the size it needs.
        buffer = std::make_unique<std::uint8_t[]>(size);
        if (GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get()), &size) != ERROR_SUCCESS) return std::nullopt;
    }
    std::vector<AdapterRecord> adapters;
    for (const auto* info = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.get()); info != nullptr; info = info->Next)
        adapters.push_back({info->Type == MIB_IF_TYPE_LOOPBACK,
                            std::vector<std::uint8_t>(info->Address, info->Address + info->AddressLength)});
    return adapters;
}

}  // namespace quillon

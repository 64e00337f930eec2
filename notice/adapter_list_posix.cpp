// Adapters from getifaddrs: link-layer entries carry the hardware address
// (AF_PACKET on Linux, AF_LINK on the BSDs and macOS).
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#if defined(__linux__)
#include <netpacket/packet.h>
#else
#include <net/if_dl.h>
#endif

#include <memory>

#include "notice/adapter_mac.h"

namespace quillon {
namespace {

// The list is one allocation to the caller: freeifaddrs on its head releases every entry.
struct InterfaceListFree {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

// Gives nullopt for entries of other families, such as IP addresses. The length comes from the
// entry itself, so it need not be 6; FormatAdapterMacText filters on that.
std::optional<std::vector<std::uint8_t>> LinkAddress(const sockaddr* address) {
#if defined(__linux__)
    if (address->sa_family != AF_PACKET) return std::nullopt;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(address);
    return std::vector<std::uint8_t>(link->sll_addr, link->sll_addr + link->sll_halen);
#else
    if (address->sa_family != AF_LINK) return std::nullopt;
    const auto* link = reinterpret_cast<const sockaddr_dl*>(address);
    // In a sockaddr_dl the address follows the interface name, and LLADDR skips that name.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(LLADDR(link));
    return std::vector<std::uint8_t>(bytes, bytes + link->sdl_alen);
#endif
}

}  // namespace

std::optional<std::vector<AdapterRecord>> ListNetworkAdapters() {
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) return std::nullopt;
    // Frees the list on every way out, also when a vector throws.
    const std::unique_ptr<ifaddrs, InterfaceListFree> list(head);
    std::vector<AdapterRecord> adapters;
    for (const ifaddrs* entry = head; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address.
        if (entry->ifa_addr == nullptr) continue;
        auto address = LinkAddress(entry->ifa_addr);
        // An interface appears once per address; only its link-layer entry becomes a record.
        if (!address) continue;
        adapters.push_back({(entry->ifa_flags & IFF_LOOPBACK) != 0, std::move(*address)});
    }
    return adapters;
}

}  // namespace quillon

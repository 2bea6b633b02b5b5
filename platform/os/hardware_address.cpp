/*
 * Walks the list that getifaddrs allocates and copies out the first link-layer address that
 * IsUsable accepts.
 */
#include "platform/os/hardware_address.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// freeifaddrs releases the whole list, so only its head is owned.
struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

bool IsUsable(const ifaddrs& entry) {
    // An interface may come without an address. The family test must precede the cast below, since
    // only AF_PACKET entries hold a sockaddr_ll.
    if (entry.ifa_addr == nullptr || entry.ifa_addr->sa_family != AF_PACKET) return false;
    if ((entry.ifa_flags & IFF_LOOPBACK) != 0) return false;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    // This check lets the caller copy 6 bytes without testing the length again.
    if (link->sll_halen != 6) return false;
    return std::any_of(link->sll_addr, link->sll_addr + 6, [](unsigned char b) { return b != 0; });
}

}  // namespace

std::optional<HardwareAddress> FirstAdapterHardwareAddress() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return std::nullopt;
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (!IsUsable(*entry)) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        HardwareAddress address{};
        std::copy(link->sll_addr, link->sll_addr + 6, address.begin());
        return address;
    }
    return std::nullopt;
}

}  // namespace platform

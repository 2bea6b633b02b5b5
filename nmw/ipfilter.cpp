#include "nmw/ipfilter.h"

#include <cstring>

#include "nmw/core.h"

int ipv4filter_check(const Ipv4FilterEntry* entries, int count, const uint8_t* address, int length,
                     const char* label) {
    if (count <= 0) return 0;
    uint32_t word = 0;
    if (length == 4) std::memcpy(&word, address, 4);
    for (int i = 0; i < count; ++i) {
        if (length != 4) {
            nmw_log_printf("ipv4filter_check: fatal: only ipv4 is supported\n");
            return 1;
        }
        const Ipv4FilterEntry& e = entries[i];
        if ((word & e.netmask) != (e.network & e.netmask)) continue;
        const bool accept = (e.flags & kIpv4FilterAccept) != 0;
        if ((e.flags & kIpv4FilterLog) != 0) {
            nmw_log_printf(accept ? "IP filter: ACCEPT %s %08x\n" : "IP filter: DENY %s %08x\n", label, word);
        }
        return accept ? 0 : 1;
    }
    nmw_log_printf_verbose("ipv4filter_check: no match: %08x\n", word);
    return 1;
}
